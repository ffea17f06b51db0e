// Where the files of a place of the course tree live: "Cours/", then the
// year, semester, subject and chapter names made safe for file names.

import { safeName } from "../../hote/nomsDeFichiers";
import { vivante } from "../../store/ecriture";
import { texteOuNul } from "../../store/lectures";
import { aTraduire } from "../../src/lib/i18n/traduire";

export const COURSES_DIR = "Cours";
// The folder's name, and the label of a place without subject (translated
// where it is shown).
export const SANS_MATIERE = aTraduire("Sans matière");

export interface NomsDeLaPlace {
  annee?: string | null;
  semestre?: string | null;
  matiere?: string | null;
  chapitre?: string | null;
}

// A missing year or semester drops its level; no subject, no levels at all.
export function cheminDeLaPlace(noms: NomsDeLaPlace): string {
  if (noms.matiere === null || noms.matiere === undefined) return SANS_MATIERE;
  return [noms.annee, noms.semestre, noms.matiere, noms.chapitre]
    .filter((nom): nom is string => nom !== null && nom !== undefined)
    .map(safeName)
    .join("/");
}

const nomDe = (ligne: { [colonne: string]: unknown } | undefined, colonne: string) =>
  ligne === undefined ? null : String(ligne[colonne] ?? "");

// The subject defaults to the chapter's.
export function destFolder(subjectId: string | null | undefined, chapterId?: string | null): string {
  const chapitre = vivante("chapters", chapterId);
  const matiere = vivante("subjects", subjectId ?? texteOuNul(chapitre?.subject_id));
  const semestre = vivante("semesters", texteOuNul(matiere?.semester_id));
  const annee = vivante("academic_years", texteOuNul(semestre?.year_id));
  return cheminDeLaPlace({
    annee: nomDe(annee, "label"),
    semestre: nomDe(semestre, "label"),
    matiere: nomDe(matiere, "name"),
    chapitre: nomDe(chapitre, "name"),
  });
}

export const dossierDuCours = (subjectId: string | null | undefined, chapterId?: string | null) =>
  `${COURSES_DIR}/${destFolder(subjectId, chapterId)}`;
