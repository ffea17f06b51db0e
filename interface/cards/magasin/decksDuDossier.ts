// Decks found in the vault's "Decks" folder that the application does not
// have yet: deck folders (a "deck.json" in a folder of its own) and deck
// files left there (archives, lone deck files, sheets). The banner offers
// them; the folder synchronisation imports them without asking.
//
// Nothing found here is ever deleted: a folder whose name is taken is
// reported and left alone, and a file whose import failed is offered again
// with its failure.

import {
  isDesktop,
  vaultExists,
  vaultRead,
  vaultReadText,
  vaultScan,
  type ScanEntry,
} from "../../hote/commandesHote";
import { safeName } from "../../hote/nomsDeFichiers";
import { aTraduire } from "../../src/lib/i18n/traduire";
import { vivantes } from "../../store/ecriture";
import { localDB, modifierMeta } from "../../store/localDB";
import type { PlanDeRangement } from "../../library/documents/planDepuisSegments";
import type { Valeur } from "../../store/catalogue";
import { DOSSIER_MEDIA, NOM_DU_FICHIER_DE_DECK } from "../fichiers/formatDeck";
import { deckDepuisJson } from "../fichiers/lecteurNatif";
import { estNomDeMediaSur } from "../fichiers/nomsDeMedias";
import { adoptionPermise } from "./adoptionDesDecks";
import { creerLaPlace, planDesDossiers, resoudrePlan } from "./destinationDesDecks";
import { DECKS_DIR, lireDossiersDeDecks, noterDossierDeDeck } from "./dossiersDeDecks";
import { updateDeck } from "./decks";
import { importParsedDeck } from "./importDeDeck";
import { extensionDe, readDeckFile, TAILLE_MAX_D_ARCHIVE } from "./importationDeDeck";

export const CLE_ARCHIVES_VUES = "deckArchivesVues";
// Anki packages join these when their reader exists; until then they are
// neither offered nor marked seen.
const EXTENSIONS = new Set(["zip", "json", "csv", "tsv", "txt"]);

export interface CandidatDeck {
  rel: string;
  nom: string;
  archive: boolean;
  size: number;
  plan: PlanDeRangement;
  libelle: string;
  nouveau: boolean;
  subjectId: string | null;
  chapterId: string | null;
  // The failure of the last try, when the file was tried and failed.
  echec: string | null;
}

export type Destination = "dossier" | { subjectId: string | null; chapterId: string | null };

// Names compared without case, accents or runs of spaces.
export function cleDeNomDeDeck(nom: string): string {
  return safeName(nom)
    .normalize("NFD")
    .replace(/\p{M}+/gu, "")
    .toLowerCase()
    .replace(/\s+/g, " ")
    .trim();
}

const nomsPris = () => new Set(vivantes("decks").map((deck) => cleDeNomDeDeck(String(deck.name ?? ""))));
const dossierDe = (rel: string) => rel.slice(0, Math.max(0, rel.lastIndexOf("/")));
const dernier = (rel: string) => rel.slice(rel.lastIndexOf("/") + 1);
const vue = (entree: { rel: string; size: number }) => `${entree.rel}|${entree.size}`;

export function nomDeLArchive(nomDeFichier: string): string {
  return nomDeFichier.replace(/(\.orbilane)?\.[^.]+$/i, "");
}

export async function lireArchivesVues(): Promise<Set<string>> {
  const valeur = await localDB.getMeta(CLE_ARCHIVES_VUES);
  return new Set(Array.isArray(valeur) ? valeur.filter((v): v is string => typeof v === "string") : []);
}

async function marquerVue(entree: { rel: string; size: number }): Promise<void> {
  await modifierMeta(CLE_ARCHIVES_VUES, (actuelle) => {
    const liste = Array.isArray(actuelle) ? actuelle.filter((v) => typeof v === "string") : [];
    return (liste.includes(vue(entree)) ? liste : [...liste, vue(entree)]) as Valeur;
  });
}

// Failures of this session, by file and size: the file is offered again
// with them until it imports or changes.
const echecs = new Map<string, string>();

interface Releve {
  dossiersDeDeck: ScanEntry[];
  fichiers: ScanEntry[];
}

function relever(entrees: readonly ScanEntry[]): Releve {
  const presents = entrees.filter((e) => e.nuage !== true);
  const dossiersAvecDeck = new Set(
    presents
      .filter((e) => e.name === NOM_DU_FICHIER_DE_DECK && dossierDe(e.rel) !== DECKS_DIR)
      .map((e) => dossierDe(e.rel)),
  );
  // A file inside a deck folder belongs to that deck (its images, the
  // student's own notes beside it).
  const dansUnDeck = (rel: string) => {
    for (let d = dossierDe(rel); d.includes("/"); d = dossierDe(d)) if (dossiersAvecDeck.has(d)) return true;
    return false;
  };
  return {
    dossiersDeDeck: presents.filter(
      (e) => e.name === NOM_DU_FICHIER_DE_DECK && dossierDe(e.rel) !== DECKS_DIR,
    ),
    fichiers: presents.filter(
      (e) =>
        EXTENSIONS.has(extensionDe(e.name)) &&
        !(e.name === NOM_DU_FICHIER_DE_DECK && dossierDe(e.rel) !== DECKS_DIR) &&
        !e.rel.includes(`/${DOSSIER_MEDIA}/`) &&
        !dansUnDeck(e.rel),
    ),
  };
}

function candidat(
  rel: string,
  nom: string,
  archive: boolean,
  size: number,
  segments: string[],
): CandidatDeck {
  const plan = planDesDossiers(segments);
  const place = resoudrePlan(plan);
  return {
    rel,
    nom,
    archive,
    size,
    plan,
    libelle: plan.libelle,
    nouveau: place.nouveau,
    subjectId: place.subjectId,
    chapterId: place.chapterId,
    echec: echecs.get(`${rel}|${size}`) ?? null,
  };
}

async function scanner(): Promise<ScanEntry[]> {
  try {
    return await vaultScan(DECKS_DIR);
  } catch (raison) {
    throw new Error(`dossier ${DECKS_DIR}/ illisible : ${String(raison)}`);
  }
}

export async function findDeckFilesToImport(): Promise<CandidatDeck[]> {
  if (!isDesktop() || !(await adoptionPermise())) return [];
  const releve = relever(await scanner());
  const connus = new Set(Object.values(await lireDossiersDeDecks()).map((d) => d.normalize("NFC")));
  const vues = await lireArchivesVues();
  const pris = nomsPris();
  const candidats: CandidatDeck[] = [];
  for (const entree of releve.dossiersDeDeck) {
    const dossier = dossierDe(entree.rel);
    const nom = dernier(dossier);
    if (connus.has(dossier) || pris.has(cleDeNomDeDeck(nom))) continue;
    candidats.push(candidat(dossier, nom, false, entree.size, dossier.split("/").slice(1, -1)));
  }
  for (const entree of releve.fichiers) {
    const nom = nomDeLArchive(entree.name);
    if (vues.has(vue(entree)) || pris.has(cleDeNomDeDeck(nom))) continue;
    candidats.push(candidat(entree.rel, nom, true, entree.size, dossierDe(entree.rel).split("/").slice(1)));
  }
  return candidats;
}

export interface DeckDuDossierImporte {
  nom: string;
  notes: number;
  cartes: number;
  imagesManquantes: number;
}

async function lireLeDossier(dossier: string) {
  const texte = await vaultReadText(`${dossier}/${NOM_DU_FICHIER_DE_DECK}`);
  return deckDepuisJson(texte, async (nom) => {
    if (!estNomDeMediaSur(nom)) return undefined;
    const rel = `${dossier}/${DOSSIER_MEDIA}/${nom}`;
    return (await vaultExists(rel).catch(() => false)) ? vaultRead(rel) : undefined;
  });
}

async function lireLeFichier(c: CandidatDeck) {
  if (c.size > TAILLE_MAX_D_ARCHIVE) throw new Error(`fichier trop volumineux : ${dernier(c.rel)}`);
  const octets = await vaultRead(c.rel);
  return readDeckFile({
    name: dernier(c.rel),
    size: octets.length,
    arrayBuffer: async () => octets.slice().buffer,
  });
}

export async function importDeckCandidate(
  c: CandidatDeck,
  destination: Destination,
): Promise<DeckDuDossierImporte> {
  let bilan;
  try {
    bilan = await importParsedDeck(c.archive ? await lireLeFichier(c) : await lireLeDossier(c.rel));
  } catch (raison) {
    if (c.archive)
      echecs.set(`${c.rel}|${c.size}`, raison instanceof Error ? raison.message : String(raison));
    throw raison;
  }
  if (c.archive) {
    echecs.delete(`${c.rel}|${c.size}`);
    await marquerVue(c);
  } else await noterDossierDeDeck(bilan.deckId, c.rel);
  const place = destination === "dossier" ? await creerLaPlace(c.plan) : destination;
  if (place.subjectId !== null || place.chapterId !== null) {
    await updateDeck(bilan.deckId, { subjectId: place.subjectId, chapterId: place.chapterId });
  }
  return {
    nom: bilan.deckName,
    notes: bilan.notes,
    cartes: bilan.cards,
    imagesManquantes: bilan.mediaManquants.length,
  };
}

export interface BilanDuDossier {
  importes: number;
  ignores: string[];
  erreurs: string[];
}

export async function importDecksFolder(): Promise<BilanDuDossier> {
  const bilan: BilanDuDossier = { importes: 0, ignores: [], erreurs: [] };
  if (!isDesktop() || !(await adoptionPermise())) return bilan;
  const releve = relever(await scanner());
  const connus = new Set(Object.values(await lireDossiersDeDecks()).map((d) => d.normalize("NFC")));
  const pris = nomsPris();
  for (const entree of releve.dossiersDeDeck) {
    const dossier = dossierDe(entree.rel);
    if (connus.has(dossier)) continue;
    const nom = dernier(dossier);
    if (pris.has(cleDeNomDeDeck(nom))) {
      bilan.ignores.push(`${nom} : ${aTraduire("un paquet porte déjà ce nom")}`);
      continue;
    }
    try {
      await importDeckCandidate(
        candidat(dossier, nom, false, entree.size, dossier.split("/").slice(1, -1)),
        "dossier",
      );
      bilan.importes += 1;
      pris.add(cleDeNomDeDeck(nom));
    } catch (raison) {
      bilan.erreurs.push(`${nom} : ${raison instanceof Error ? raison.message : String(raison)}`);
    }
  }
  const vues = await lireArchivesVues();
  for (const entree of releve.fichiers) {
    if (vues.has(vue(entree))) continue;
    const nom = nomDeLArchive(entree.name);
    if (pris.has(cleDeNomDeDeck(nom))) {
      await marquerVue(entree);
      continue;
    }
    try {
      await importDeckCandidate(
        candidat(entree.rel, nom, true, entree.size, dossierDe(entree.rel).split("/").slice(1)),
        "dossier",
      );
      bilan.importes += 1;
      pris.add(cleDeNomDeDeck(nom));
    } catch (raison) {
      bilan.erreurs.push(`${nom} : ${raison instanceof Error ? raison.message : String(raison)}`);
    }
  }
  return bilan;
}
