// The card-media store: images named by media key, kept as files of the
// vault folder "_Images" (on the desktop) and as a second copy in the byte
// cache. Only well-formed keys become vault paths (see `cheminImage`).
// Bytes go to the vault as binary bodies: a photo is megabytes.

import {
  adresseFichier,
  isDesktop,
  vaultExists,
  vaultPath,
  vaultRead,
  vaultRemove,
  vaultWriteFile,
} from "../../hote/commandesHote";
import { cacheBlob, cachedUrl, oublierBlob, readBlob } from "../../store/cacheOctets";
import { operationsDistantes } from "../../hote/operationsDistantes";
import { adresseAcceptable } from "../../hote/requetesDistantes";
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

// Object URLs made here (where the shell cannot give a file's address, or
// the byte cache cannot keep a download), one per key while the page lives.
const adressesLocales = new Map<string, string>();

function adresseDesOctets(cle: string, blob: Blob): string {
  const connue = adressesLocales.get(cle);
  if (connue) return connue;
  const adresse = URL.createObjectURL(blob);
  adressesLocales.set(cle, adresse);
  return adresse;
}

async function adresseDuFichier(cle: string, chemin: string): Promise<string> {
  try {
    return await adresseFichier(await vaultPath(chemin));
  } catch {
    // Read the bytes instead.
  }
  if (adressesLocales.has(cle)) return adressesLocales.get(cle)!;
  return adresseDesOctets(cle, new Blob([await vaultRead(chemin)], { type: typeDeLaCle(cle) }));
}

function oublierAdresse(cle: string): void {
  const adresse = adressesLocales.get(cle);
  if (!adresse) return;
  URL.revokeObjectURL(adresse);
  adressesLocales.delete(cle);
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
  if (chemin) await vaultWriteFile(chemin, octets);
  return cle;
}

// A display address for the key: the shell's address of the vault file when
// there is one, else the cached bytes (written back to the vault when its
// file went missing), else, for an older key, a download.
export async function urlImage(cle: string): Promise<string> {
  const chemin = fichierDuCoffre(cle);
  if (chemin && (await existe(chemin))) return adresseDuFichier(cle, chemin);
  const adresse = await adresseDuCache(cle);
  if (adresse) {
    if (chemin) {
      try {
        const octets = await readBlob(cle);
        if (octets) await vaultWriteFile(chemin, octets);
      } catch {
        // The cached copy still shows; the file comes back another time.
      }
    }
    return adresse;
  }
  if (estCleLocale(cle)) throw new Error(`image absente de ce dossier Orbilane : ${cle}`);
  return telecharger(cle, chemin);
}

// An older key held neither in the vault nor in the cache: the account
// service gives a download address (HTTPS only, or this machine's loopback),
// the bytes go to the cache and, on the desktop, into the vault.
async function telecharger(cle: string, chemin: string | null): Promise<string> {
  const { url } = await operationsDistantes().noteMediaUrl(cle);
  if (typeof url !== "string" || adresseAcceptable(url) === null)
    throw new Error(`adresse de téléchargement refusée : ${String(url)}`);
  const reponse = await fetch(url);
  if (!reponse.ok) throw new Error(`téléchargement blob échoué: ${reponse.status}`);
  const blob = await reponse.blob();
  await cacheBlob(cle, blob);
  if (chemin) {
    try {
      await vaultWriteFile(chemin, blob);
    } catch {
      // The cached copy shows; the file comes back at a later display.
    }
  }
  return (await adresseDuCache(cle)) ?? adresseDesOctets(cle, blob);
}

export async function poserImage(
  cle: string,
  octets: Uint8Array<ArrayBuffer>,
  mime?: string | null,
): Promise<void> {
  const type = mime || typeDeLaCle(cle);
  const chemin = fichierDuCoffre(cle);
  if (chemin && !(await existe(chemin))) await vaultWriteFile(chemin, octets);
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
