// "Importer un deck": the reader chosen by the file's extension, then the
// import of what it read. Anki packages and progression files join the
// dispatcher when their readers exist; until then their extensions are
// not offered.

import { readSheet } from "../feuilles/lectureDeFeuille";
import type { BilanDImport, DeckLu } from "../fichiers/deckLu";
import { lireArchiveDeDeck, lireJsonDeDeck, TAILLE_MAX_DU_JSON } from "../fichiers/lecteurNatif";
import { importParsedDeck, type Avancee } from "./importDeDeck";

// What the file chooser offers.
export const IMPORT_ACCEPT = ".zip,.json,.csv,.tsv,.txt";

// The part of a picked or found file the readers need.
export interface FichierAImporter {
  name: string;
  size: number;
  arrayBuffer(): Promise<ArrayBuffer>;
}

// Sheets and deck files are read whole; beyond this a file is refused
// before it is read.
export const TAILLE_MAX_DE_FEUILLE = 32 * 1024 * 1024;
export const TAILLE_MAX_D_ARCHIVE = 1024 * 1024 * 1024;

export const extensionDe = (nom: string) => /\.([^./\\]+)$/.exec(nom)?.[1]?.toLowerCase() ?? "";

function borner(fichier: FichierAImporter, max: number): void {
  if (fichier.size > max) throw new Error(`fichier trop volumineux : ${fichier.name}`);
}

export async function readDeckFile(fichier: FichierAImporter): Promise<DeckLu> {
  const extension = extensionDe(fichier.name);
  switch (extension) {
    case "zip":
      borner(fichier, TAILLE_MAX_D_ARCHIVE);
      return lireArchiveDeDeck(new Uint8Array(await fichier.arrayBuffer()));
    case "json":
      borner(fichier, TAILLE_MAX_DU_JSON);
      return lireJsonDeDeck(new TextDecoder("utf-8").decode(await fichier.arrayBuffer()));
    case "csv":
    case "tsv":
    case "txt":
      borner(fichier, TAILLE_MAX_DE_FEUILLE);
      return readSheet(new TextDecoder("utf-8").decode(await fichier.arrayBuffer()), fichier.name);
    default:
      throw new Error(`format non reconnu : ${fichier.name} (attendu .zip, .json, .csv, .tsv ou .txt)`);
  }
}

export async function importDeckFile(fichier: FichierAImporter, surAvancee?: Avancee): Promise<BilanDImport> {
  return importParsedDeck(await readDeckFile(fichier), surAvancee);
}
