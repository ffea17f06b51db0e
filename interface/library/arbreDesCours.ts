// The course tree for the screens: reading it whole, and creating,
// renaming, ordering and deleting its nodes. A creation whose name denotes
// an existing sibling answers that sibling and writes nothing.

import type { Row } from "../store/catalogue";
import { removeTreeCascade, type TableArborescence } from "../store/cascades";
import { enMasse, vivantes, writeRow } from "../store/ecriture";
import { nouvelId } from "../store/identifiants";
import { equivalentExistant, libelleDe, TABLES_ARBO } from "../store/fusion";
import {
  ecrireSiVivante,
  champsDonnes,
  OK,
  parPosition,
  position,
  texteOuNul,
  type Ok,
} from "../store/lectures";

export interface ChapitreArbre {
  id: string;
  name: string;
  subjectId: string;
  position: number;
}
export interface MatiereArbre {
  id: string;
  name: string;
  color: string | null;
  chapters: ChapitreArbre[];
}
export interface SemestreArbre {
  id: string;
  label: string;
  subjects: MatiereArbre[];
}
export interface AnneeArbre {
  id: string;
  label: string;
  semesters: SemestreArbre[];
}

const texte = (valeur: unknown) => (typeof valeur === "string" ? valeur : "");

function enfantsPar(table: TableArborescence): Map<string, Row[]> {
  const colonne = TABLES_ARBO[table].parent;
  const groupes = new Map<string, Row[]>();
  for (const ligne of vivantes(table)) {
    const parent = colonne === null ? "" : (texteOuNul(ligne[colonne]) ?? "");
    groupes.set(parent, [...(groupes.get(parent) ?? []), ligne]);
  }
  for (const groupe of groupes.values()) parPosition(groupe);
  return groupes;
}

const chapitre = (ligne: Row): ChapitreArbre => ({
  id: ligne.id,
  name: texte(ligne.name),
  subjectId: texte(ligne.subject_id),
  position: position(ligne),
});

export function tree(): Promise<AnneeArbre[]> {
  const semestres = enfantsPar("semesters");
  const matieres = enfantsPar("subjects");
  const chapitres = enfantsPar("chapters");
  const annees = parPosition(vivantes("academic_years"));
  return Promise.resolve(
    annees.map((annee) => ({
      id: annee.id,
      label: texte(annee.label),
      semesters: (semestres.get(annee.id) ?? []).map((semestre) => ({
        id: semestre.id,
        label: texte(semestre.label),
        subjects: (matieres.get(semestre.id) ?? []).map((matiere) => ({
          id: matiere.id,
          name: texte(matiere.name),
          color: texteOuNul(matiere.color),
          chapters: (chapitres.get(matiere.id) ?? []).map(chapitre),
        })),
      })),
    })),
  );
}

// One more than the largest position among the live siblings, 1 with none.
function prochainePosition(table: TableArborescence, parentId: string | null): number {
  const colonne = TABLES_ARBO[table].parent;
  const freres = vivantes(table).filter(
    (ligne) => colonne === null || (texteOuNul(ligne[colonne]) ?? "") === (parentId ?? ""),
  );
  return freres.length === 0 ? 1 : Math.max(...freres.map(position)) + 1;
}

// The existing "egal" sibling, or a new row written with `valeurs`.
async function creerNoeud(
  table: TableArborescence,
  parentId: string | null,
  nom: string,
  valeurs: Record<string, string | null>,
): Promise<Row> {
  const existant = equivalentExistant(table, parentId, nom);
  if (existant?.niveau === "egal") return existant.ligne;
  const colonne = TABLES_ARBO[table].parent;
  return writeRow(table, nouvelId(), {
    ...valeurs,
    ...(colonne === null ? {} : { [colonne]: parentId }),
    [TABLES_ARBO[table].libelle]: nom,
    position: prochainePosition(table, parentId),
  });
}

export async function createYear(label: string): Promise<AnneeArbre> {
  const annee = await creerNoeud("academic_years", null, label, {});
  return { id: annee.id, label: libelleDe("academic_years", annee), semesters: [] };
}

export async function createSemester(yearId: string, label: string): Promise<SemestreArbre> {
  const semestre = await creerNoeud("semesters", yearId, label, {});
  return { id: semestre.id, label: libelleDe("semesters", semestre), subjects: [] };
}

export async function createSubject(
  semesterId: string,
  name: string,
  color: string | null = null,
): Promise<MatiereArbre> {
  const matiere = await creerNoeud("subjects", semesterId, name, { color });
  return {
    id: matiere.id,
    name: libelleDe("subjects", matiere),
    color: texteOuNul(matiere.color),
    chapters: [],
  };
}

export async function createChapter(subjectId: string, name: string): Promise<ChapitreArbre> {
  return chapitre(await creerNoeud("chapters", subjectId, name, {}));
}

export async function renameYear(id: string, label: string): Promise<Ok> {
  await ecrireSiVivante("academic_years", id, { label });
  return OK;
}
export async function renameSemester(id: string, label: string): Promise<Ok> {
  await ecrireSiVivante("semesters", id, { label });
  return OK;
}
export async function renameSubject(id: string, name: string): Promise<Ok> {
  await ecrireSiVivante("subjects", id, { name });
  return OK;
}
export async function renameChapter(id: string, name: string): Promise<Ok> {
  await ecrireSiVivante("chapters", id, { name });
  return OK;
}

export async function updateSubject(
  id: string,
  changes: { name?: string; color?: string | null },
): Promise<Ok> {
  const patch = champsDonnes({ name: "name", color: "color" }, changes);
  if (Object.keys(patch).length > 0) await ecrireSiVivante("subjects", id, patch);
  return OK;
}

async function reordonner(table: string, ids: readonly string[]): Promise<Ok> {
  await enMasse(async () => {
    for (const [indice, id] of ids.entries()) await ecrireSiVivante(table, String(id), { position: indice });
  });
  return OK;
}

// The parent id is the screen's context; the order is the ids'.
export const reorderSubjects = (_semesterId: string, ids: readonly string[]) => reordonner("subjects", ids);
export const reorderChapters = (_subjectId: string, ids: readonly string[]) => reordonner("chapters", ids);
export const reordonnerLignes = reordonner;

async function supprimer(table: TableArborescence, id: string): Promise<Ok> {
  await removeTreeCascade(table, String(id));
  return OK;
}
export const deleteYear = (id: string) => supprimer("academic_years", id);
export const deleteSemester = (id: string) => supprimer("semesters", id);
export const deleteSubject = (id: string) => supprimer("subjects", id);
export const deleteChapter = (id: string) => supprimer("chapters", id);
