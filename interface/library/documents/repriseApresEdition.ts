// Documents handed to another application come back when the student
// returns to the window: a file saved meanwhile is taken in again (size,
// fingerprint, page count) and announced, so an open page can reload it.

import { isDesktop, vaultScan, type ScanEntry } from "../../hote/commandesHote";
import { vivante } from "../../store/ecriture";
import { lireCorrespondance } from "./correspondance";
import { findChangedCourseFiles, reindexChangedFile } from "./editionsExterieures";
import { documentsRemis, reprendreDeLEdition } from "./remisPourEdition";
import { dossierDe } from "./tiges";

export const EVENEMENT_DOCUMENTS_REPRIS = "orbilane:documents-repris";

export interface DocumentRepris {
  docId: string;
  titre: string;
}

// The handed-out files as they are on disk now. A document deleted, no
// longer mapped, or whose file is gone leaves the record; a file still in
// the cloud is looked at next time.
async function fichiersRemis(): Promise<ScanEntry[]> {
  const correspondance = await lireCorrespondance();
  const parDossier = new Map<string, Promise<ScanEntry[]>>();
  const presents: ScanEntry[] = [];
  for (const id of documentsRemis()) {
    const rel = correspondance.get(id);
    if (!vivante("documents", id) || rel === undefined) {
      reprendreDeLEdition(id);
      continue;
    }
    const dossier = dossierDe(rel);
    if (!parDossier.has(dossier)) parDossier.set(dossier, vaultScan(dossier));
    const entree = (await parDossier.get(dossier))?.find((candidate) => candidate.rel === rel);
    if (!entree) reprendreDeLEdition(id);
    else if (!entree.nuage) presents.push(entree);
  }
  return presents;
}

export async function reprendreLesEditions(): Promise<DocumentRepris[]> {
  const repris: DocumentRepris[] = [];
  for (const fichier of await findChangedCourseFiles(await fichiersRemis())) {
    await reindexChangedFile(fichier);
    repris.push({ docId: fichier.docId, titre: fichier.titre });
  }
  if (repris.length > 0 && typeof window !== "undefined")
    window.dispatchEvent(new CustomEvent<DocumentRepris[]>(EVENEMENT_DOCUMENTS_REPRIS, { detail: repris }));
  return repris;
}

let verificationEnCours: Promise<void> | null = null;

// One check at a time: a return to the window during a check joins it.
export function verifierLesRemis(): Promise<void> {
  verificationEnCours ??= reprendreLesEditions()
    .then(
      () => undefined,
      (raison: unknown) => console.warn("[docs] reprise après édition extérieure", raison),
    )
    .finally(() => {
      verificationEnCours = null;
    });
  return verificationEnCours;
}

// Desktop only; answers how to stop watching.
export function startExternalEditWatch(): () => void {
  if (!isDesktop() || typeof window === "undefined") return () => {};
  const auRetour = () => void verifierLesRemis();
  const quandVisible = () => {
    if (document.visibilityState === "visible") auRetour();
  };
  window.addEventListener("focus", auRetour);
  document.addEventListener("visibilitychange", quandVisible);
  return () => {
    window.removeEventListener("focus", auRetour);
    document.removeEventListener("visibilitychange", quandVisible);
  };
}
