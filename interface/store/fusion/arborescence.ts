// The course-tree tables as the merge sees them: each with the column that
// names its parent and the column that holds its label.

import type { Row } from "../catalogue";

export type TableArbo = "academic_years" | "semesters" | "subjects" | "chapters" | "doc_groups";

export interface DescriptionArbo {
  parent: string | null;
  libelle: "label" | "name";
}

export const TABLES_ARBO: Readonly<Record<TableArbo, DescriptionArbo>> = Object.freeze({
  academic_years: { parent: null, libelle: "label" },
  semesters: { parent: "year_id", libelle: "label" },
  subjects: { parent: "semester_id", libelle: "name" },
  chapters: { parent: "subject_id", libelle: "name" },
  doc_groups: { parent: "chapter_id", libelle: "name" },
});

// The tables whose duplicates are merged on their own, parents first.
export const TABLES_REUNIES = ["academic_years", "semesters", "subjects", "chapters"] as const;

export function estTableArbo(table: string): table is TableArbo {
  return Object.hasOwn(TABLES_ARBO, table);
}

// Ids are compared as text; an absent reference is the empty text.
export function texteDe(valeur: unknown): string {
  return valeur === null || valeur === undefined ? "" : String(valeur);
}

export function libelleDe(table: string, ligne: Partial<Row>): string {
  const colonnes = estTableArbo(table) ? [TABLES_ARBO[table].libelle] : ["label", "name"];
  for (const colonne of colonnes) {
    const valeur = ligne[colonne];
    if (typeof valeur === "string") return valeur;
  }
  return "";
}

export function parentDe(table: TableArbo, ligne: Partial<Row>): string {
  const colonne = TABLES_ARBO[table].parent;
  return colonne === null ? "" : texteDe(ligne[colonne]);
}

export function estVivante(ligne: Partial<Row>): boolean {
  return ligne.deleted_at === null || ligne.deleted_at === undefined;
}
