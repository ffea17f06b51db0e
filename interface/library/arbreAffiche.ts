// The tree view as the screens hold it: finding a node with its ancestors,
// and the changes a screen shows before the store has answered (a node
// removed, renamed, siblings put in a new order).

import type { AnneeArbre, ChapitreArbre, MatiereArbre, SemestreArbre } from "./arbreDesCours";
import type { NiveauArbre } from "./textesDuCours";

export interface Chemin {
  annee: AnneeArbre;
  semestre?: SemestreArbre;
  matiere?: MatiereArbre;
  // The subject's place in its semester (its colour depends on it).
  indiceMatiere?: number;
  chapitre?: ChapitreArbre;
}

export function cheminDe(arbre: readonly AnneeArbre[], niveau: NiveauArbre, id: string): Chemin | null {
  for (const annee of arbre) {
    if (niveau === "academic_years" && annee.id === id) return { annee };
    for (const semestre of annee.semesters) {
      if (niveau === "semesters" && semestre.id === id) return { annee, semestre };
      for (const [indiceMatiere, matiere] of semestre.subjects.entries()) {
        if (niveau === "subjects" && matiere.id === id) return { annee, semestre, matiere, indiceMatiere };
        const chapitre = matiere.chapters.find((c) => c.id === id);
        if (niveau === "chapters" && chapitre) return { annee, semestre, matiere, indiceMatiere, chapitre };
      }
    }
  }
  return null;
}

type Transformation = {
  annee?: (a: AnneeArbre) => AnneeArbre | null;
  semestre?: (s: SemestreArbre) => SemestreArbre | null;
  matiere?: (m: MatiereArbre) => MatiereArbre | null;
  chapitre?: (c: ChapitreArbre) => ChapitreArbre | null;
};

const garder = <T>(liste: T[], f: ((x: T) => T | null) | undefined): T[] =>
  f ? liste.map(f).filter((x): x is T => x !== null) : liste;

function transformer(arbre: readonly AnneeArbre[], t: Transformation): AnneeArbre[] {
  return garder([...arbre], t.annee).map((annee) => ({
    ...annee,
    semesters: garder(annee.semesters, t.semestre).map((semestre) => ({
      ...semestre,
      subjects: garder(semestre.subjects, t.matiere).map((matiere) => ({
        ...matiere,
        chapters: garder(matiere.chapters, t.chapitre),
      })),
    })),
  }));
}

const sauf =
  <T extends { id: string }>(id: string) =>
  (x: T) =>
    x.id === id ? null : x;

export function sansNoeud(arbre: readonly AnneeArbre[], niveau: NiveauArbre, id: string): AnneeArbre[] {
  switch (niveau) {
    case "academic_years":
      return transformer(arbre, { annee: sauf(id) });
    case "semesters":
      return transformer(arbre, { semestre: sauf(id) });
    case "subjects":
      return transformer(arbre, { matiere: sauf(id) });
    case "chapters":
      return transformer(arbre, { chapitre: sauf(id) });
  }
}

export function avecNom(
  arbre: readonly AnneeArbre[],
  niveau: NiveauArbre,
  id: string,
  nom: string,
): AnneeArbre[] {
  switch (niveau) {
    case "academic_years":
      return transformer(arbre, { annee: (a) => (a.id === id ? { ...a, label: nom } : a) });
    case "semesters":
      return transformer(arbre, { semestre: (s) => (s.id === id ? { ...s, label: nom } : s) });
    case "subjects":
      return transformer(arbre, { matiere: (m) => (m.id === id ? { ...m, name: nom } : m) });
    case "chapters":
      return transformer(arbre, { chapitre: (c) => (c.id === id ? { ...c, name: nom } : c) });
  }
}

export function avecMatiere(
  arbre: readonly AnneeArbre[],
  id: string,
  changements: { name?: string; color?: string | null },
): AnneeArbre[] {
  return transformer(arbre, { matiere: (m) => (m.id === id ? { ...m, ...changements } : m) });
}

// The ids with `id` moved to `versIndice` (clamped to the list).
export function deplacer(ids: readonly string[], id: string, versIndice: number): string[] {
  const depart = ids.indexOf(id);
  if (depart < 0) return [...ids];
  const reste = ids.filter((x) => x !== id);
  const cible = Math.max(0, Math.min(versIndice, reste.length));
  return [...reste.slice(0, cible), id, ...reste.slice(cible)];
}

function dansLOrdre<T extends { id: string }>(liste: readonly T[], ids: readonly string[]): T[] {
  const rang = new Map(ids.map((id, i) => [id, i]));
  return [...liste].sort((a, b) => (rang.get(a.id) ?? ids.length) - (rang.get(b.id) ?? ids.length));
}

export function avecOrdreDesMatieres(
  arbre: readonly AnneeArbre[],
  semesterId: string,
  ids: readonly string[],
): AnneeArbre[] {
  return transformer(arbre, {
    semestre: (s) => (s.id === semesterId ? { ...s, subjects: dansLOrdre(s.subjects, ids) } : s),
  });
}

export function avecOrdreDesGroupes(
  arbre: readonly AnneeArbre[],
  subjectId: string,
  ids: readonly string[],
): AnneeArbre[] {
  return transformer(arbre, {
    matiere: (m) => (m.id === subjectId ? { ...m, chapters: dansLOrdre(m.chapters, ids) } : m),
  });
}
