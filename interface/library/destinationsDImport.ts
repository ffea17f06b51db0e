// Where the import dialog proposes to put files: every group of the tree
// in sections by year and semester, the one chosen last time when it still
// exists, and the semester an archive goes into.

import { ecrireReglage, lireReglage } from "../hote/reglagesLocaux";
import type { AnneeArbre } from "./arbreDesCours";

export interface GroupeDeDestination {
  id: string;
  // "matière · groupe"
  libelle: string;
}
export interface SectionDeDestination {
  // "année · semestre"
  libelle: string;
  groupes: GroupeDeDestination[];
}

const CLE_DESTINATION = "vantrel.import.destination";

export function sectionsDeDestination(arbre: readonly AnneeArbre[]): SectionDeDestination[] {
  return arbre.flatMap((annee) =>
    annee.semesters
      .map((semestre) => ({
        libelle: `${annee.label} · ${semestre.label}`,
        groupes: semestre.subjects.flatMap((matiere) =>
          matiere.chapters.map((groupe) => ({ id: groupe.id, libelle: `${matiere.name} · ${groupe.name}` })),
        ),
      }))
      .filter((section) => section.groupes.length > 0),
  );
}

// The remembered group when it is still listed, else the first; null without any.
export function destinationProposee(sections: readonly SectionDeDestination[]): string | null {
  const ids = sections.flatMap((section) => section.groupes.map((groupe) => groupe.id));
  const retenue = lireReglage(CLE_DESTINATION);
  return retenue !== null && ids.includes(retenue) ? retenue : (ids[0] ?? null);
}

export function retenirDestination(chapterId: string): void {
  ecrireReglage(CLE_DESTINATION, chapterId);
}

export interface SemestreDeDestination {
  id: string;
  libelle: string;
}

export const semestresDeDestination = (arbre: readonly AnneeArbre[]): SemestreDeDestination[] =>
  arbre.flatMap((annee) =>
    annee.semesters.map((semestre) => ({ id: semestre.id, libelle: `${annee.label} · ${semestre.label}` })),
  );

// The remembered semester when it exists, else the first.
export function semestrePropose(
  semestres: readonly SemestreDeDestination[],
  retenu: string | null,
): string | null {
  return semestres.some((s) => s.id === retenu) ? retenu : (semestres[0]?.id ?? null);
}
