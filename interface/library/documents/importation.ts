// A file entering the library: its row, and its bytes in the vault's course
// folder (on the desktop) or in the byte cache (without the native host).

import {
  importerFichierChoisi,
  isDesktop,
  vaultExists,
  vaultWriteFile,
  type AvanceeImport,
  type FichierChoisi,
} from "../../hote/commandesHote";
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

// A file of the page (input, drop, archive entry), or one picked through the
// host's chooser, which the host copies itself.
export type SourceDImport = File | FichierChoisi;

export const estFichierChoisi = (source: SourceDImport): source is FichierChoisi =>
  !(source instanceof Blob) && typeof (source as FichierChoisi).jeton === "string";
export const nomDeLaSource = (source: SourceDImport) => (estFichierChoisi(source) ? source.nom : source.name);
export const tailleDeLaSource = (source: SourceDImport) =>
  estFichierChoisi(source) ? source.taille : source.size;

export const cleDuDocument = (id: string) => `doc:${id}`;

// After the last document of the same chapter, or of the same subject among
// its unfiled documents.
export function prochainePosition(subjectId: string | null, chapterId: string | null): number {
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

// `surAvancee` hears the bytes copied: all along for a picked file, at the
// start and the end for a file of the page.
export async function importDocument(
  source: SourceDImport,
  place: PlaceDImport = {},
  surAvancee?: (avancee: AvanceeImport) => void,
): Promise<string> {
  const id = nouvelId();
  const nomDuFichier = nomDeLaSource(source);
  const mime = (estFichierChoisi(source) ? "" : source.type) || mimeFromName(nomDuFichier);
  const kind = kindFromMime(mime);
  const chapterId = place.chapterId ? String(place.chapterId) : null;
  const subjectId =
    (place.subjectId ? String(place.subjectId) : null) ??
    texteOuNul(vivante("chapters", chapterId)?.subject_id);
  const title = place.titre?.trim() || tigeDe(nomDuFichier) || nomDuFichier;
  let taille = tailleDeLaSource(source);

  if (isDesktop()) {
    const nom = safeName(title);
    const dossier = `${dossierDuCours(subjectId, chapterId)}/${nom}`;
    const rel = await nomLibre(dossier, nom, extensionDImport(nomDuFichier, mime), vaultExists);
    if (estFichierChoisi(source)) {
      // What was copied, should the file have changed since it was picked.
      taille = (await importerFichierChoisi(source.jeton, rel, surAvancee)).taille;
    } else {
      surAvancee?.({ faits: 0, total: taille });
      await vaultWriteFile(rel, source);
      surAvancee?.({ faits: taille, total: taille });
    }
    await poserChemin(id, rel);
  } else if (estFichierChoisi(source)) {
    throw "choix de fichiers indisponible";
  } else {
    await cacheBlob(cleDuDocument(id), source);
    surAvancee?.({ faits: taille, total: taille });
  }

  await writeRow("documents", id, {
    chapter_id: chapterId,
    subject_id: subjectId,
    group_id: place.groupId ? String(place.groupId) : null,
    title,
    kind,
    mime,
    r2_key: null,
    size_bytes: taille,
    original_filename: nomDuFichier,
    page_count: null,
    ocr: kind === "image" ? "pending" : "none",
    position: prochainePosition(subjectId, chapterId),
    course_date: null,
    imported_at: isoMaintenant(),
  });
  if (isDesktop()) await changerEmpreinte(id, { size: taille, modified: 0 });
  if (kind === "pdf") dernierComptage = compterLesPages(id);
  return id;
}
