// The card-media store: images named by media key, kept as files of the
// vault folder "_Images" (on the desktop) and as a second copy in the byte
// cache. Only well-formed keys become vault paths (see `cheminImage`).

import {
  adresseFichier,
  isDesktop,
  vaultExists,
  vaultPath,
  vaultRead,
  vaultRemove,
  vaultWrite,
} from "../../shell/pontHote";
import { cacheBlob, cachedUrl, oublierBlob, readBlob } from "../../store/cacheOctets";
import { cheminImage, estCleLocale, nouvelleCleImage } from "./media";

export { estCleLocale };

const TYPES_PAR_EXTENSION: Readonly<Record<string, string>> = {
  png: "image/png",
  jpg: "image/jpeg",
  jpeg: "image/jpeg",
  webp: "image/webp",
  gif: "image/gif",
  svg: "image/svg+xml",
};

function typeDeLaCle(cle: string): string {
  const extension = /\.([A-Za-z0-9]+)$/.exec(cle)?.[1]?.toLowerCase() ?? "";
  return TYPES_PAR_EXTENSION[extension] ?? "application/octet-stream";
}

// The vault file of a key, when this is the desktop and the key names one.
function fichierDuCoffre(cle: string): string | null {
  return isDesktop() ? cheminImage(cle) : null;
}

async function existe(chemin: string): Promise<boolean> {
  try {
    return await vaultExists(chemin);
  } catch {
    return false;
  }
}

// Where the shell cannot give a file's address, an object URL made from the
// file's bytes stands in for it, one per key while the page lives.
const adressesDeFichiers = new Map<string, string>();

async function adresseDuFichier(cle: string, chemin: string): Promise<string> {
  try {
    return await adresseFichier(await vaultPath(chemin));
  } catch {
    // Read the bytes instead.
  }
  const connue = adressesDeFichiers.get(cle);
  if (connue) return connue;
  const octets = await vaultRead(chemin);
  const adresse = URL.createObjectURL(new Blob([octets], { type: typeDeLaCle(cle) }));
  adressesDeFichiers.set(cle, adresse);
  return adresse;
}

function oublierAdresse(cle: string): void {
  const adresse = adressesDeFichiers.get(cle);
  if (!adresse) return;
  URL.revokeObjectURL(adresse);
  adressesDeFichiers.delete(cle);
}

// Cached bytes only: nothing is ever downloaded here.
async function adresseDuCache(cle: string): Promise<string | null> {
  try {
    return await cachedUrl(cle, () => {
      throw new Error("hors du cache");
    });
  } catch {
    return null;
  }
}

export async function enregistrerImage(blob: Blob, mime?: string | null): Promise<string> {
  const type = mime || blob.type || "image/png";
  const cle = nouvelleCleImage(type);
  const octets = new Uint8Array(await blob.arrayBuffer());
  await cacheBlob(cle, new Blob([octets], { type }));
  const chemin = fichierDuCoffre(cle);
  if (chemin) await vaultWrite(chemin, octets);
  return cle;
}

// A display address for the key: the shell's address of the vault file when
// there is one, else the cached bytes (written back to the vault when its
// file went missing).
export async function urlImage(cle: string): Promise<string> {
  const chemin = fichierDuCoffre(cle);
  if (chemin && (await existe(chemin))) return adresseDuFichier(cle, chemin);
  const adresse = await adresseDuCache(cle);
  if (adresse) {
    if (chemin) {
      try {
        const octets = await readBlob(cle);
        if (octets) await vaultWrite(chemin, new Uint8Array(await octets.arrayBuffer()));
      } catch {
        // The cached copy still shows; the file comes back another time.
      }
    }
    return adresse;
  }
  throw new Error(`image absente de ce dossier Orbilane : ${cle}`);
}

export async function poserImage(
  cle: string,
  octets: Uint8Array<ArrayBuffer>,
  mime?: string | null,
): Promise<void> {
  const type = mime || typeDeLaCle(cle);
  const chemin = fichierDuCoffre(cle);
  if (chemin && !(await existe(chemin))) await vaultWrite(chemin, octets);
  await cacheBlob(cle, new Blob([octets], { type }));
}

export async function lireImage(cle: string): Promise<Uint8Array | undefined> {
  const chemin = fichierDuCoffre(cle);
  if (chemin && (await existe(chemin))) return vaultRead(chemin);
  const blob = await readBlob(cle);
  return blob ? new Uint8Array(await blob.arrayBuffer()) : undefined;
}

export async function supprimerImage(cle: string): Promise<void> {
  oublierAdresse(cle);
  await oublierBlob(cle);
  const chemin = fichierDuCoffre(cle);
  if (!chemin) return;
  try {
    await vaultRemove(chemin);
  } catch {
    // Already gone, or no vault: nothing left to remove.
  }
}
