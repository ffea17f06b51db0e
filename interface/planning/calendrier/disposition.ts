// Where blocks sit in the hour grid: height from the times, and overlapping
// blocks of one day shared out in columns.

export const PIXELS_PAR_HEURE = 48;
const MINUTES_PAR_JOUR = 24 * 60;
const DUREE_DESSINEE_MIN = 15;
const HAUTEUR_MIN = 20;
const HAUTEUR_D_UNE_LIGNE = 34;
// Short blocks still need room for their title, so they push their
// neighbours aside as if they lasted this long.
const DUREE_DE_DISPOSITION_MIN = 33;

const enPixels = (minutes: number) => (minutes * PIXELS_PAR_HEURE) / 60;

export interface Geometrie {
  haut: number;
  hauteur: number;
  uneLigne: boolean;
}

// Minutes from the day's midnight; `fin` null when the block runs past the day.
export function geometrieDuBloc(debut: number, fin: number | null): Geometrie {
  const finDuJour = fin === null || fin < debut ? MINUTES_PAR_JOUR : fin;
  const duree = Math.max(DUREE_DESSINEE_MIN, finDuJour - debut);
  const hauteur = Math.max(HAUTEUR_MIN, enPixels(duree));
  return { haut: enPixels(debut), hauteur, uneLigne: hauteur < HAUTEUR_D_UNE_LIGNE };
}

export function finPourDisposition(debut: number, fin: number | null): number {
  const finDuJour = fin === null || fin < debut ? MINUTES_PAR_JOUR : fin;
  return Math.max(finDuJour, debut + DUREE_DE_DISPOSITION_MIN);
}

export interface BlocADisposer {
  cle: string;
  debut: number;
  // Already lengthened: see finPourDisposition; plan items use their own.
  fin: number;
}

export interface Place {
  col: number;
  cols: number;
}

export function layoutOverlaps(blocs: readonly BlocADisposer[]): Map<string, Place> {
  const places = new Map<string, Place>();
  const tries = [...blocs].sort((a, b) => a.debut - b.debut || a.fin - b.fin);
  let groupe: { cle: string; col: number }[] = [];
  let colonnes: number[] = [];
  let finDuGroupe = -Infinity;
  const fermer = () => {
    for (const { cle, col } of groupe) places.set(cle, { col, cols: colonnes.length });
    groupe = [];
    colonnes = [];
  };
  for (const bloc of tries) {
    if (bloc.debut >= finDuGroupe) {
      fermer();
      finDuGroupe = -Infinity;
    }
    let col = colonnes.findIndex((fin) => fin <= bloc.debut);
    if (col < 0) {
      col = colonnes.length;
      colonnes.push(bloc.fin);
    } else colonnes[col] = bloc.fin;
    groupe.push({ cle: bloc.cle, col });
    finDuGroupe = Math.max(finDuGroupe, bloc.fin);
  }
  fermer();
  return places;
}

// Left edge and width in pixels within a day column.
export function cadreDansLaColonne(place: Place, largeur: number): { gauche: number; largeur: number } {
  return {
    gauche: (place.col / place.cols) * largeur + 2,
    largeur: largeur / place.cols - 4,
  };
}
