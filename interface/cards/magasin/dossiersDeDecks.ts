// Decks mirrored as folders of the vault's "Decks" folder: each deck's
// "deck.json" and the images it shows, rewritten when its content changes,
// moved when it is renamed or refiled, removed when it is deleted.
//
// The student keeps files of their own in "Decks" (a loose deck.json, notes
// beside an adopted deck), so a folder is never removed as a whole: the
// files this program writes there are deleted one by one, then the folder
// goes only if nothing else is left in it.

import {
  isDesktop,
  vaultExists,
  vaultReadText,
  vaultRemove,
  vaultRetirerSiVide,
  vaultWriteFile,
  vaultWriteText,
} from "../../hote/commandesHote";
import { safeName } from "../../hote/nomsDeFichiers";
import type { Row, Valeur } from "../../store/catalogue";
import { vivante, vivantes } from "../../store/ecriture";
import { localDB, modifierMeta } from "../../store/localDB";
import { estVivante } from "../../store/ligneVivante";
import { indexDuMagasin } from "./donnees";
import { destFolder } from "../../library/documents/dossierDeLaPlace";
import { lireImage } from "../notes/magasinImages";
import {
  construireFichierDeDeck,
  DOSSIER_MEDIA,
  NOM_DU_FICHIER_DE_DECK,
  texteDuFichier,
  type DeckConstruit,
} from "../fichiers/formatDeck";
import { lireDeckJson } from "../fichiers/lecteurNatif";
import { estNomDeMediaSur } from "../fichiers/nomsDeMedias";
import { adoptionPermise } from "./adoptionDesDecks";

export const DECKS_DIR = "Decks";
export const CLE_DOSSIERS_DE_DECKS = "deckDirs";

const texte = (v: unknown) => (v === null || v === undefined ? null : String(v));
const estDynamique = (deck: Row) => deck.is_dynamic === true;

export function decksProjetes(): Row[] {
  return vivantes("decks").filter((deck) => !estDynamique(deck));
}

export function dossierDuDeck(deck: Row): string {
  const nom = typeof deck.name === "string" && deck.name.trim() !== "" ? deck.name : "Deck";
  return `${DECKS_DIR}/${destFolder(texte(deck.subject_id), texte(deck.chapter_id))}/${safeName(nom)}`;
}

export async function lireDossiersDeDecks(): Promise<Record<string, string>> {
  const valeur = await localDB.getMeta(CLE_DOSSIERS_DE_DECKS);
  if (typeof valeur !== "object" || valeur === null || Array.isArray(valeur)) return {};
  return Object.fromEntries(
    Object.entries(valeur).filter((e): e is [string, string] => typeof e[1] === "string"),
  );
}

export async function noterDossierDeDeck(deckId: string, dossier: string | null): Promise<void> {
  await modifierMeta(CLE_DOSSIERS_DE_DECKS, (actuelle) => {
    const carte =
      typeof actuelle === "object" && actuelle !== null && !Array.isArray(actuelle) ? { ...actuelle } : {};
    if (dossier === null) delete carte[deckId];
    else carte[deckId] = dossier;
    return carte as Valeur;
  });
}

// Through the store's index by deck: a vault holds a hundred thousand notes.
function notesDuDeck(deckId: string): Row[] {
  return [...(indexDuMagasin.notesDuDeck(deckId) as Iterable<Row>)].filter(estVivante);
}

// The file of a deck, or nothing when the deck is gone.
export function buildDeckFile(
  deckId: string,
  { withScheduling = false }: { withScheduling?: boolean } = {},
): DeckConstruit | null {
  const deck = vivante("decks", deckId);
  if (!deck) return null;
  const notes = notesDuDeck(deckId);
  const cartes = new Map<string, Row[]>();
  if (withScheduling) {
    const ids = new Set(notes.map((note) => note.id));
    for (const carte of vivantes("cards")) {
      const note = texte(carte.note_id);
      if (note !== null && ids.has(note)) cartes.set(note, [...(cartes.get(note) ?? []), carte]);
    }
  }
  return construireFichierDeDeck({
    nom: typeof deck.name === "string" ? deck.name : "",
    notes,
    cartesDe: withScheduling ? (note) => cartes.get(String(note.id)) ?? [] : undefined,
    maintenant: new Date(),
  });
}

// Below "Decks", never "Decks" itself, and never climbing out.
function dossierRetirable(dossier: string): boolean {
  const segments = dossier.split("/");
  return (
    segments.length >= 2 &&
    segments[0] === DECKS_DIR &&
    segments.every((s) => s !== "" && s !== "." && s !== "..")
  );
}

const memeDossier = (a: string, b: string) =>
  a.normalize("NFC").toLowerCase() === b.normalize("NFC").toLowerCase();

// Deletes the deck file of the folder and the images it lists, then the
// folder and its emptied parents up to "Decks", each only when nothing else
// is in it. `ecritAilleurs` is the deck file just written for the deck's
// new folder: finding the same text here means both names are one folder
// (a change of case on a disk that ignores case), and nothing is deleted.
export async function retirerDossierDeDeck(dossier: string, ecritAilleurs?: string): Promise<void> {
  if (!dossierRetirable(dossier)) return;
  const fichier = `${dossier}/${NOM_DU_FICHIER_DE_DECK}`;
  let contenu: string | null = null;
  try {
    if (await vaultExists(fichier)) contenu = await vaultReadText(fichier);
  } catch {
    contenu = null;
  }
  if (contenu !== null) {
    if (ecritAilleurs !== undefined && contenu === ecritAilleurs) return;
    let medias: string[];
    try {
      medias = lireDeckJson(contenu).media;
    } catch {
      // Not a deck file this program wrote: it stays, and so does its folder.
      return;
    }
    await vaultRemove(fichier);
    for (const nom of medias) {
      if (!estNomDeMediaSur(nom)) continue;
      const rel = `${dossier}/${DOSSIER_MEDIA}/${nom}`;
      // Files only: a folder of that name would go whole.
      if (await vaultExists(rel).catch(() => false)) await vaultRemove(rel).catch(() => false);
    }
  }
  await vaultRetirerSiVide(`${dossier}/${DOSSIER_MEDIA}`).catch(() => false);
  let courant = dossier;
  while (dossierRetirable(courant) && (await vaultRetirerSiVide(courant).catch(() => false)))
    courant = courant.slice(0, courant.lastIndexOf("/"));
}

export interface DossierEcrit {
  dir: string;
  medias: number;
  manquantes: string[];
  // Files written by this call (the deck file and new images).
  fichiers: number;
}

export async function writeDeckFolder(
  deckId: string,
  { withScheduling = false }: { withScheduling?: boolean } = {},
): Promise<DossierEcrit | null> {
  const deck = vivante("decks", deckId);
  const construit = buildDeckFile(deckId, { withScheduling });
  if (!deck || !construit) return null;
  const dir = dossierDuDeck(deck);
  const contenu = texteDuFichier(construit.fichier);
  await vaultWriteText(`${dir}/${NOM_DU_FICHIER_DE_DECK}`, contenu);
  let fichiers = 1;
  const manquantes: string[] = [];
  for (const [cle, nom] of construit.medias) {
    const rel = `${dir}/${DOSSIER_MEDIA}/${nom}`;
    // Images are written once: a file already there is never rewritten.
    if (await vaultExists(rel).catch(() => false)) continue;
    const octets = await lireImage(cle).catch(() => undefined);
    if (!octets) {
      manquantes.push(nom);
      continue;
    }
    try {
      await vaultWriteFile(rel, octets);
      fichiers += 1;
    } catch (raison) {
      console.warn("[deckFiles] média non écrit", rel, raison);
      manquantes.push(nom);
    }
  }
  const avant = (await lireDossiersDeDecks())[deckId];
  if (avant !== undefined && avant !== dir) await retirerDossierDeDeck(avant, contenu).catch(() => undefined);
  if (avant !== dir) await noterDossierDeDeck(deckId, dir);
  return { dir, medias: construit.medias.size, manquantes, fichiers };
}

export const exportDeckWithScheduling = (deckId: string) => writeDeckFolder(deckId, { withScheduling: true });

// The folder of a deck that is gone, unless a live deck has it too.
async function retirerLeDossierDUnDeckParti(deckId: string, dossiers: Record<string, string>): Promise<void> {
  const dossier = dossiers[deckId];
  if (dossier !== undefined) {
    const partage = Object.entries(dossiers).some(
      ([autre, d]) => autre !== deckId && vivante("decks", autre) && memeDossier(d, dossier),
    );
    if (!partage) await retirerDossierDeDeck(dossier).catch(() => undefined);
  }
  await noterDossierDeDeck(deckId, null);
}

export interface BilanDesDossiers {
  ecrits: number;
  medias: number;
  manquantes: string[];
}

export async function writeAllDeckFolders(): Promise<BilanDesDossiers> {
  const bilan: BilanDesDossiers = { ecrits: 0, medias: 0, manquantes: [] };
  if (!isDesktop()) return bilan;
  for (const deck of decksProjetes()) {
    try {
      const ecrit = await writeDeckFolder(deck.id);
      if (!ecrit) continue;
      bilan.ecrits += 1;
      bilan.medias += ecrit.medias;
      for (const nom of ecrit.manquantes) bilan.manquantes.push(`${String(deck.name ?? "")} › ${nom}`);
    } catch (raison) {
      console.warn("[deckFiles] projection échouée", deck.id, raison);
    }
  }
  if (await adoptionPermise()) {
    const dossiers = await lireDossiersDeDecks();
    for (const deckId of Object.keys(dossiers))
      if (!vivante("decks", deckId)) await retirerLeDossierDUnDeckParti(deckId, dossiers);
  }
  return bilan;
}

// What a deck's folder depends on; scheduling is not part of it.
export function signaturesDesDecks(): Map<string, string> {
  const parDeck = new Map<string, { n: number; max: string }>();
  for (const note of vivantes("notes")) {
    const deck = texte(note.deck_id);
    if (deck === null) continue;
    const compte = parDeck.get(deck) ?? { n: 0, max: "" };
    compte.n += 1;
    const maj = String(note.updated_at ?? "");
    if (maj > compte.max) compte.max = maj;
    parDeck.set(deck, compte);
  }
  const signatures = new Map<string, string>();
  for (const deck of decksProjetes()) {
    const compte = parDeck.get(deck.id) ?? { n: 0, max: "" };
    signatures.set(
      deck.id,
      [
        String(deck.name ?? ""),
        compte.n,
        compte.max,
        String(deck.updated_at ?? ""),
        dossierDuDeck(deck),
      ].join("|"),
    );
  }
  return signatures;
}
