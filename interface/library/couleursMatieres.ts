// Subject colours: the palette, the colour a subject is drawn in, the one
// the creation form proposes, and the subjects offered by selection lists.

import type { AnneeArbre } from "./arbreDesCours";

export const PALETTE_MATIERES = [
  "#3f51b5",
  "#8e24aa",
  "#039be5",
  "#e67c73",
  "#f4511e",
  "#0b8043",
  "#d50000",
  "#7986cb",
] as const;

function entreeDeLaPalette(indice: number): string {
  const n = PALETTE_MATIERES.length;
  return PALETTE_MATIERES[((indice % n) + n) % n] as string;
}

// `indice`: the subject's place among its semester's subjects, tree order.
export function couleurAffichee(stockee: string | null | undefined, indice: number): string {
  return stockee ? stockee : entreeDeLaPalette(indice);
}

// The colour preselected for a new subject: the one the next place would get.
export function couleurProposee(matieresDejaLa: number): string {
  return entreeDeLaPalette(matieresDejaLa);
}

export interface ChoixDeMatiere {
  id: string;
  name: string;
  // The year's and the semester's labels, joined by " · ".
  groupe: string;
}

export function choixDeMatieres(arbre: readonly AnneeArbre[]): ChoixDeMatiere[] {
  return arbre.flatMap((annee) =>
    annee.semesters.flatMap((semestre) =>
      semestre.subjects.map(({ id, name }) => ({ id, name, groupe: `${annee.label} · ${semestre.label}` })),
    ),
  );
}
