// The document operations of the data façade: import, list, edit, order and
// delete.

import type { AvanceeImport } from "../../hote/commandesHote";
import type { Row } from "../../store/catalogue";
import { enMasse, removeRow, vivantes } from "../../store/ecriture";
import { champsDonnes, ecrireSiVivante, OK, parPosition, texteOuNul, type Ok } from "../../store/lectures";
import { reordonnerLignes } from "../arbreDesCours";
import { importDocument, type PlaceDImport, type SourceDImport } from "./importation";
import { forgetDocumentFile } from "./oubliDuFichier";
import { oublierPassages } from "./passages";

export interface ResumeDocument {
  id: string;
  title: string;
  kind: string;
  chapterId: string | null;
  groupId: string | null;
  courseDate: string | null;
  pageCount: number | null;
  sizeBytes: number | null;
  importedAt: string | null;
  ocr: string;
}

export type FiltreDocuments = { chapterId: string } | { subjectId: string } | Record<string, never>;

const nombreOuNul = (valeur: unknown) => {
  if (valeur === null || valeur === undefined || valeur === "") return null;
  const nombre = Number(valeur);
  return Number.isFinite(nombre) ? nombre : null;
};

function resume(ligne: Row): ResumeDocument {
  return {
    id: ligne.id,
    title: String(ligne.title ?? ""),
    kind: String(ligne.kind ?? "other"),
    chapterId: texteOuNul(ligne.chapter_id),
    groupId: texteOuNul(ligne.group_id),
    courseDate: texteOuNul(ligne.course_date),
    pageCount: nombreOuNul(ligne.page_count),
    sizeBytes: nombreOuNul(ligne.size_bytes),
    importedAt: texteOuNul(ligne.imported_at) ?? texteOuNul(ligne.created_at),
    ocr: texteOuNul(ligne.ocr) ?? "none",
  };
}

export async function uploadDocument(
  source: SourceDImport,
  place: PlaceDImport = {},
  surAvancee?: (avancee: AvanceeImport) => void,
): Promise<string> {
  return importDocument(source, place, surAvancee);
}

// A chapter's documents, a subject's unfiled ones, or all.
export async function listDocuments(filtre: FiltreDocuments = {}): Promise<ResumeDocument[]> {
  const garder = (ligne: Row): boolean => {
    if ("chapterId" in filtre) return texteOuNul(ligne.chapter_id) === String(filtre.chapterId);
    if ("subjectId" in filtre)
      return (
        texteOuNul(ligne.chapter_id) === null && texteOuNul(ligne.subject_id) === String(filtre.subjectId)
      );
    return true;
  };
  return parPosition(vivantes("documents").filter(garder)).map(resume);
}

export async function updateDocument(
  id: string,
  changements: { title?: string; chapterId?: string | null; subjectId?: string | null },
): Promise<Ok> {
  const patch = champsDonnes(
    { title: "title", chapterId: "chapter_id", subjectId: "subject_id" },
    changements,
  );
  if (Object.keys(patch).length > 0) await ecrireSiVivante("documents", String(id), patch);
  return OK;
}

export const reorderDocuments = (ids: readonly string[]) => reordonnerLignes("documents", ids);

export async function deleteDocument(id: string): Promise<Ok> {
  await forgetDocumentFile(String(id));
  await enMasse(async () => {
    await oublierPassages(String(id));
    await removeRow("documents", String(id));
  });
  return OK;
}
