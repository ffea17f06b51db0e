// Self-test records, rows of `autotests`: what one finished batch writes,
// and the history read back from the rows.

import { estVivante, vivante, type Ecriture, type LigneBase, type Table, type DeckRow } from "../lignes";

export const TABLE_AUTOTESTS = "autotests";

export interface PaquetChoisi {
  id: string;
  nom: string;
}

export interface SeanceFinie {
  // The chosen deck ids.
  paquets: readonly string[];
  total: number;
  justes: number;
  debut: Date | string;
  fin: Date | string;
}

export interface AutoTestRow extends LigneBase {
  decks?: unknown;
  started_at?: string | null;
  finished_at?: string | null;
  total?: number | null;
  justes?: number | null;
  duration_ms?: number | null;
  created_at?: string | null;
}

export interface SeancePassee {
  id: string;
  paquets: PaquetChoisi[];
  total: number;
  justes: number;
  debut: string | null;
  fin: string | null;
  dureeMs: number | null;
}

const iso = (moment: Date | string): string => new Date(moment).toISOString();

// The chosen decks that still exist, with their names as they are now: the
// history keeps showing them after a deck is renamed or deleted.
export function selfTestEcriture(
  decks: Table<DeckRow>,
  seance: SeanceFinie,
  id: string,
): Ecriture & { kind: "put" } {
  const paquets: PaquetChoisi[] = [];
  for (const deckId of new Set(seance.paquets)) {
    const deck = vivante(decks, deckId);
    if (deck) paquets.push({ id: deck.id, nom: typeof deck.name === "string" ? deck.name : "" });
  }
  const debut = iso(seance.debut);
  const fin = iso(seance.fin);
  const duree = Date.parse(fin) - Date.parse(debut);
  return {
    kind: "put",
    table: TABLE_AUTOTESTS,
    id,
    patch: {
      decks: paquets,
      started_at: debut,
      finished_at: fin,
      total: seance.total,
      justes: seance.justes,
      duration_ms: duree > 0 ? duree : null,
    },
  };
}

const nombre = (valeur: unknown): number =>
  typeof valeur === "number" && Number.isFinite(valeur) ? valeur : 0;
const texte = (valeur: unknown): string | null => (typeof valeur === "string" ? valeur : null);

function paquetsLus(valeur: unknown): PaquetChoisi[] {
  if (!Array.isArray(valeur)) return [];
  return valeur.flatMap((paquet: unknown) => {
    if (!paquet || typeof paquet !== "object") return [];
    const { id, nom } = paquet as { id?: unknown; nom?: unknown };
    return typeof id === "string" ? [{ id, nom: typeof nom === "string" ? nom : "" }] : [];
  });
}

function seancePassee(ligne: AutoTestRow): SeancePassee {
  const duree = nombre(ligne.duration_ms);
  return {
    id: ligne.id,
    paquets: paquetsLus(ligne.decks),
    total: nombre(ligne.total),
    justes: nombre(ligne.justes),
    debut: texte(ligne.started_at),
    fin: texte(ligne.finished_at),
    dureeMs: duree > 0 ? duree : null,
  };
}

const quand = (ligne: AutoTestRow): number => {
  const t = Date.parse(texte(ligne.started_at) ?? texte(ligne.created_at) ?? "");
  return Number.isFinite(t) ? t : Number.NEGATIVE_INFINITY;
};

// Newest first by the time of the draw; rows without one last.
export function selfTestHistory(lignes: Iterable<AutoTestRow>): SeancePassee[] {
  return [...lignes]
    .filter(estVivante)
    .sort((a, b) => {
      const [qa, qb] = [quand(a), quand(b)];
      return qa === qb ? 0 : qa < qb ? 1 : -1;
    })
    .map(seancePassee);
}
