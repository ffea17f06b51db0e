// Reaching a document's bytes: the URL the page shows it from, opening it in
// the system's application, and whether it can be read on this device now.
// On the desktop the vault file comes first, waited for while iCloud brings
// it; the byte cache holds the documents of a device without the native
// host.

import { isDesktop, openPath, openUrl, vaultExists, vaultPath } from "../../hote/commandesHote";
import { aTraduire } from "../../src/lib/i18n/traduire";
import { cachedUrl, hasBlob } from "../../store/cacheOctets";
import { adresseDuFichier } from "./adresseDuFichier";
import { relForDoc } from "./correspondance";
import { attendreLeFichier, iCloudActif, venuDAilleurs } from "./iCloudDesDocuments";
import { cleDuDocument } from "./importation";
import { remettrePourEdition } from "./remisPourEdition";
import { nomDuFichier } from "./tiges";

export interface DocumentAOuvrir {
  id: string;
  title?: unknown;
}

const PAS_SUR_CET_ORDINATEUR = aTraduire("Ce document n'est pas sur cet ordinateur.");
const PAS_ENCORE_ARRIVE = aTraduire(
  "Ce poly vient de ton autre appareil et son fichier n'est pas encore arrivé par iCloud. Il apparaîtra tout seul dès qu'il sera envoyé : si ça dure, l'espace iCloud est peut-être plein (Orbilane te le signale sur l'autre appareil).",
);

function nomAffiche(doc: DocumentAOuvrir, rel: string): string {
  const titre = typeof doc.title === "string" ? doc.title.trim() : "";
  return titre || nomDuFichier(rel);
}

// A file present on disk may still be a stale or partial copy in iCloud.
async function attendreSonTelechargement(doc: DocumentAOuvrir, rel: string): Promise<void> {
  if (!(await iCloudActif()) || (await attendreLeFichier(rel))) return;
  throw new Error(
    `« ${nomAffiche(doc, rel)} » est dans ton iCloud mais n'a pas encore été téléchargé sur cet appareil. Vérifie ta connexion, puis réessaie.`,
  );
}

// The mapped file, when the desktop has one on disk.
async function fichierPresent(id: string): Promise<string | null> {
  if (!isDesktop()) return null;
  const rel = await relForDoc(id);
  return rel !== null && (await vaultExists(rel)) ? rel : null;
}

export async function documentUrl(doc: DocumentAOuvrir): Promise<string> {
  const id = String(doc.id);
  if (isDesktop()) {
    const rel = await relForDoc(id);
    if (rel !== null) {
      if (await vaultExists(rel)) {
        await attendreSonTelechargement(doc, rel);
        return adresseDuFichier(rel);
      }
      if ((await iCloudActif()) && (await attendreLeFichier(rel))) return adresseDuFichier(rel);
    }
    if ((await iCloudActif()) && (await venuDAilleurs(id))) throw new Error(PAS_ENCORE_ARRIVE);
  }
  return cachedUrl(cleDuDocument(id), () => {
    throw new Error(PAS_SUR_CET_ORDINATEUR);
  });
}

async function ouvrirLeFichier(id: string, rel: string): Promise<void> {
  remettrePourEdition(id);
  await openPath(await vaultPath(rel));
}

export async function openDocument(doc: DocumentAOuvrir): Promise<void> {
  const id = String(doc.id);
  const present = await fichierPresent(id);
  if (present !== null) {
    await attendreSonTelechargement(doc, present);
    return ouvrirLeFichier(id, present);
  }
  const url = await documentUrl(doc);
  if (isDesktop()) {
    // iCloud brought the file while it was waited for.
    const arrive = await fichierPresent(id);
    if (arrive !== null) return ouvrirLeFichier(id, arrive);
    return openUrl(url).then(() => undefined);
  }
  window.open(url, "_blank", "noopener");
}

export async function documentAvailableOffline(id: string): Promise<boolean> {
  if ((await fichierPresent(String(id))) !== null) return true;
  if (isDesktop() && (await iCloudActif()) && (await venuDAilleurs(String(id)))) return false;
  return hasBlob(cleDuDocument(String(id)));
}
