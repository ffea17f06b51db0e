// A file entering the library: its row, and its bytes in the vault's course
// folder (on the desktop) or in the byte cache (without the native host).

import { isDesktop, vaultExists, vaultWriteFile } from "../../hote/commandesHote";
import { safeName } from "../../hote/nomsDeFichiers";
import { cacheBlob } from "../../store/cacheOctets";
import { vivante, vivantes, writeRow } from "../../store/ecriture";
import { isoMaintenant, nouvelId } from "../../store/identifiants";
import { position, texteOuNul } from "../../store/lectures";
import { changerEmpreinte, poserChemin } from "./correspondance";
import { compterLesPages } from "./comptageDesPages";
import { dossierDuCours } from "./dossierDeLaPlace";
import { extensionDImport, kindFromMime, mimeFromName } from "./genreDuFichier";
import { nomLibre } from "./nomLibre";
import { tigeDe } from "./tiges";

export interface PlaceDImport {
  subjectId?: string | null;
  chapterId?: string | null;
  groupId?: string | null;
  titre?: string | null;
}

export const cleDuDocument = (id: string) => `doc:${id}`;

// After the last document of the same chapter, or of the same subject among
// its unfiled documents.
function prochainePosition(subjectId: string | null, chapterId: string | null): number {
  const voisins = vivantes("documents").filter((ligne) =>
    chapterId !== null
      ? texteOuNul(ligne.chapter_id) === chapterId
      : texteOuNul(ligne.chapter_id) === null && texteOuNul(ligne.subject_id) === subjectId,
  );
  return (voisins.length === 0 ? 0 : Math.max(...voisins.map(position))) + 1;
}

// Background work after an import, awaited by nothing but tests.
let dernierComptage: Promise<unknown> = Promise.resolve();
export const comptageEnCours = () => dernierComptage;

export async function importDocument(file: File, place: PlaceDImport = {}): Promise<string> {
  const id = nouvelId();
  const mime = file.type || mimeFromName(file.name);
  const kind = kindFromMime(mime);
  const chapterId = place.chapterId ? String(place.chapterId) : null;
  const subjectId =
    (place.subjectId ? String(place.subjectId) : null) ??
    texteOuNul(vivante("chapters", chapterId)?.subject_id);
  const title = place.titre?.trim() || tigeDe(file.name) || file.name;

  if (isDesktop()) {
    const nom = safeName(title);
    const dossier = `${dossierDuCours(subjectId, chapterId)}/${nom}`;
    const rel = await nomLibre(dossier, nom, extensionDImport(file.name, mime), vaultExists);
    await vaultWriteFile(rel, file);
    await poserChemin(id, rel);
  } else {
    await cacheBlob(cleDuDocument(id), file);
  }

  await writeRow("documents", id, {
    chapter_id: chapterId,
    subject_id: subjectId,
    group_id: place.groupId ? String(place.groupId) : null,
    title,
    kind,
    mime,
    r2_key: null,
    size_bytes: file.size,
    original_filename: file.name,
    page_count: null,
    ocr: kind === "image" ? "pending" : "none",
    position: prochainePosition(subjectId, chapterId),
    course_date: null,
    imported_at: isoMaintenant(),
  });
  if (isDesktop()) await changerEmpreinte(id, { size: file.size, modified: 0 });
  if (kind === "pdf") dernierComptage = compterLesPages(id);
  return id;
}
