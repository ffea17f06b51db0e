// The words the engine read on a page, as the workshop places them over the
// page: boxes in percent of the page, one row height per line so that a
// selection runs from line to line without gaps, and the page's text.

export const CONFIANCE_MINIMALE = 45;
// A line's box reaches down towards the next line, but never further than
// this many times its own ink height (a title before a blank band).
export const HAUTEUR_MAXIMALE = 1.9;

// The part of the engine's answer that is read here.
export interface BoiteLue {
  x0: number;
  y0: number;
  x1: number;
  y1: number;
}
export interface MotLu {
  text: string;
  confidence: number;
  bbox: BoiteLue;
}
export interface LigneLue {
  words: readonly MotLu[];
  bbox: BoiteLue;
}
export interface PageLue {
  blocks: readonly { paragraphs: readonly { lines: readonly LigneLue[] }[] }[] | null;
}

// x, y, l (width) and h in percent of the page; `fin` on a line's last word.
export interface MotReconnu {
  x: number;
  y: number;
  l: number;
  h: number;
  t: string;
  fin?: true;
}

export interface PageReconnue {
  mots: MotReconnu[];
  texte: string;
}

interface Ligne {
  haut: number;
  encre: number;
  mots: MotLu[];
}

const enPourcent = (valeur: number, dimension: number): number =>
  Math.round((valeur / dimension) * 1e5) / 1e3;

function lignesGardees(page: PageLue): Ligne[] {
  const lignes: Ligne[] = [];
  for (const bloc of page.blocks ?? [])
    for (const paragraphe of bloc.paragraphs)
      for (const ligne of paragraphe.lines) {
        const mots = ligne.words.filter(
          (mot) => mot.confidence >= CONFIANCE_MINIMALE && mot.text.trim() !== "",
        );
        if (mots.length === 0) continue;
        const haut = Math.min(ligne.bbox.y0, ...mots.map((mot) => mot.bbox.y0));
        const bas = Math.max(ligne.bbox.y1, ...mots.map((mot) => mot.bbox.y1));
        lignes.push({ haut, encre: Math.max(1, bas - haut), mots });
      }
  return lignes.sort((a, b) => a.haut - b.haut);
}

export function motsDeLaPage(page: PageLue, largeur: number, hauteur: number): PageReconnue {
  const lignes = lignesGardees(page);
  const mots: MotReconnu[] = [];
  lignes.forEach((ligne, rang) => {
    const suivante = lignes[rang + 1];
    const pas = suivante
      ? Math.min(HAUTEUR_MAXIMALE * ligne.encre, Math.max(ligne.encre, suivante.haut - ligne.haut))
      : ligne.encre;
    ligne.mots.forEach((mot, i) => {
      const reconnu: MotReconnu = {
        x: enPourcent(mot.bbox.x0, largeur),
        y: enPourcent(ligne.haut, hauteur),
        l: enPourcent(mot.bbox.x1 - mot.bbox.x0, largeur),
        h: enPourcent(pas, hauteur),
        t: mot.text,
      };
      if (i === ligne.mots.length - 1) reconnu.fin = true;
      mots.push(reconnu);
    });
  });
  const texte = lignes.map((ligne) => ligne.mots.map((mot) => mot.text).join(" ")).join("\n");
  return { mots, texte };
}
