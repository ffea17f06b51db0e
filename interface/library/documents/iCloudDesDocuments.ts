// What iCloud Drive means for a document's file: whether the vault lives
// there, whether a document's row came from another device (its file may be
// still on the way), and waiting for a file to be brought down.

import { attendreICloud, etatICloud } from "../../hote/commandesHote";
import { localDB } from "../../store/localDB";

// Written by the device link as rows arrive from another device.
const CLE_DOCS_VENUS = "lien.docsVenus";
export const ATTENTE_ICLOUD_SECONDES = 120;

let attente = ATTENTE_ICLOUD_SECONDES;

// Tests shorten the wait; null puts it back.
export function definirAttenteICloud(secondes: number | null): void {
  attente = secondes ?? ATTENTE_ICLOUD_SECONDES;
}

// A host that cannot tell is taken for a vault outside iCloud.
export async function iCloudActif(): Promise<boolean> {
  try {
    return (await etatICloud()).actif;
  } catch {
    return false;
  }
}

export async function venuDAilleurs(id: string): Promise<boolean> {
  const venus = await localDB.getMeta(CLE_DOCS_VENUS);
  return Array.isArray(venus) && venus.some((venu) => String(venu) === id);
}

// True once the file is on this device and current; a failed wait is a
// file that did not come.
export async function attendreLeFichier(rel: string): Promise<boolean> {
  try {
    return await attendreICloud(rel, attente);
  } catch {
    return false;
  }
}
