// "Partager le deck": the deck file and its images in one archive, named
// after the deck, that a classmate imports as it is. On the desktop it is
// also left in the vault's "Decks" folder.

import { zipSync, type Zippable } from "fflate";
import { isDesktop, vaultPath, vaultWriteFile } from "../../hote/commandesHote";
import { safeName } from "../../hote/nomsDeFichiers";
import { vivante } from "../../store/ecriture";
import { lireImage } from "../notes/magasinImages";
import { DOSSIER_MEDIA, NOM_DU_FICHIER_DE_DECK, texteDuFichier } from "../fichiers/formatDeck";
import { buildDeckFile, DECKS_DIR } from "./dossiersDeDecks";

export const SUFFIXE_ARCHIVE_DE_DECK = ".orbilane.zip";

export interface DeckPartage {
  fichier: File;
  notes: number;
  medias: number;
  manquantes: string[];
  chemin: string | null;
}

export async function shareDeck(deckId: string): Promise<DeckPartage> {
  const deck = vivante("decks", deckId);
  const construit = buildDeckFile(deckId);
  if (!deck || !construit) throw new Error("deck introuvable");
  if (construit.fichier.notes.length === 0)
    throw new Error("ce deck n'a aucune carte : il n'y a rien à partager");
  const dossier = safeName(construit.fichier.deck.name);
  const entrees: Zippable = {
    [`${dossier}/${NOM_DU_FICHIER_DE_DECK}`]: [
      new TextEncoder().encode(texteDuFichier(construit.fichier)),
      { level: 6 },
    ],
  };
  const manquantes: string[] = [];
  let medias = 0;
  for (const [cle, nom] of construit.medias) {
    const octets = await lireImage(cle).catch(() => undefined);
    if (!octets) {
      manquantes.push(nom);
      continue;
    }
    // Images are compressed already.
    entrees[`${dossier}/${DOSSIER_MEDIA}/${nom}`] = [octets, { level: 0 }];
    medias += 1;
  }
  const octets = zipSync(entrees, { level: 6 });
  const nom = `${dossier}${SUFFIXE_ARCHIVE_DE_DECK}`;
  const fichier = new File([octets as Uint8Array<ArrayBuffer>], nom, { type: "application/zip" });
  let chemin: string | null = null;
  if (isDesktop()) {
    const rel = `${DECKS_DIR}/${nom}`;
    await vaultWriteFile(rel, octets);
    chemin = await vaultPath(rel);
  }
  return { fichier, notes: construit.fichier.notes.length, medias, manquantes, chemin };
}
