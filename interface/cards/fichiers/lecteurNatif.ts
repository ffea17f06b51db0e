// Reading a deck file from outside: a lone "deck.json" (its images stay
// behind), a deck archive (the file and its "media" folder in one ZIP), or a
// deck folder of the vault (images read beside it). Everything in it is
// hostile until checked: sizes are bounded before anything is inflated,
// entry paths that climb or start at the root refuse the archive, and only
// plain media names are looked up.

import { verifierArchive, type BornesDArchive } from "../../library/documents/archiveBornee";
import { extraireEntree, lireRepertoire, type EntreeZip } from "../../library/documents/lecteurZip";
import { aTraduire } from "../../src/lib/i18n/traduire";
import {
  mimeDuNom,
  NOM_PAR_DEFAUT_A_L_IMPORT,
  type DeckLu,
  type MediaLu,
  type NoteLue,
  type PlanificationLue,
} from "./deckLu";
import { DOSSIER_MEDIA, FORMAT_DECK, NOM_DU_FICHIER_DE_DECK, VERSION_DECK } from "./formatDeck";
import { estNomDeMediaSur } from "./nomsDeMedias";

export const PAS_UN_DECK = aTraduire("ce fichier n'est pas un deck Orbilane");
export const ARCHIVE_SANS_DECK = aTraduire("archive sans deck.json");
export const C_EST_UNE_PROGRESSION = aTraduire(
  "c'est un fichier de progression : ouvre-le avec « Importer » dans les flashcards",
);
export const ARCHIVE_TROP_GRANDE = aTraduire("archive trop volumineuse pour être importée");
export const ARCHIVE_ILLISIBLE = aTraduire("archive illisible");
export const CHEMIN_INTERDIT = aTraduire("archive refusée : un de ses chemins sort de son dossier");
export const ENTREE_PROGRESSION = "progression.json";

export const BORNES_DES_DECKS: BornesDArchive = {
  entrees: 20_000,
  octetsParEntree: 64 * 1024 * 1024,
  octetsEnTout: 1024 * 1024 * 1024,
};
// A deck.json beyond this is no deck a person wrote.
export const TAILLE_MAX_DU_JSON = 64 * 1024 * 1024;

const estObjet = (v: unknown): v is Record<string, unknown> =>
  typeof v === "object" && v !== null && !Array.isArray(v);

function noteLue(entree: unknown): NoteLue {
  const e = estObjet(entree) ? entree : {};
  return {
    type: typeof e.type === "string" ? e.type : String(e.type ?? ""),
    fields: estObjet(e.fields) ? { ...e.fields } : {},
    tags: Array.isArray(e.tags) ? e.tags.filter((t): t is string => typeof t === "string" && t !== "") : [],
    scheduling: Array.isArray(e.scheduling)
      ? e.scheduling.map((s): PlanificationLue => (estObjet(s) ? s : {}))
      : null,
  };
}

export interface DeckJsonLu {
  name: string;
  notes: NoteLue[];
  // Plain names only; a name that could leave the media folder is dropped.
  media: string[];
}

export function lireDeckJson(texte: string): DeckJsonLu {
  let valeur: unknown;
  try {
    valeur = JSON.parse(texte.replace(/^\uFEFF/, ""));
  } catch {
    throw new Error(PAS_UN_DECK);
  }
  if (!estObjet(valeur) || valeur.format !== FORMAT_DECK || !Array.isArray(valeur.notes))
    throw new Error(PAS_UN_DECK);
  if (typeof valeur.version === "number" && valeur.version > VERSION_DECK)
    throw new Error(`deck créé par une version plus récente de Orbilane (v${String(valeur.version)})`);
  const deck = estObjet(valeur.deck) ? valeur.deck : {};
  const nom =
    typeof deck.name === "string" && deck.name.trim() !== "" ? deck.name : NOM_PAR_DEFAUT_A_L_IMPORT;
  const media = Array.isArray(valeur.media) ? valeur.media.filter(estNomDeMediaSur) : [];
  return { name: nom, notes: valeur.notes.map(noteLue), media: [...new Set(media)] };
}

// The parsed deck, with each image asked of `chercher`.
export async function deckDepuisJson(
  texte: string,
  chercher: (nom: string) => Promise<Uint8Array | undefined> | Uint8Array | undefined,
): Promise<DeckLu> {
  const lu = lireDeckJson(texte);
  const media = new Map<string, MediaLu>();
  const mediaManquants: string[] = [];
  for (const nom of lu.media) {
    const bytes = await chercher(nom);
    if (bytes === undefined) mediaManquants.push(nom);
    else media.set(nom, { name: nom, bytes, mime: mimeDuNom(nom) });
  }
  return { name: lu.name, notes: lu.notes, media, mediaManquants, source: "native" };
}

function cheminSur(nom: string): boolean {
  if (/^[/\\]/.test(nom) || /^[A-Za-z]:/.test(nom)) return false;
  return !nom.split(/[/\\]/).some((segment) => segment === "..");
}

export async function lireArchiveDeDeck(octets: Uint8Array): Promise<DeckLu> {
  const verdict = verifierArchive(octets, BORNES_DES_DECKS);
  if (verdict === "trop-grande") throw new Error(ARCHIVE_TROP_GRANDE);
  if (verdict === "illisible") throw new Error(ARCHIVE_ILLISIBLE);
  const entrees = lireRepertoire(octets, BORNES_DES_DECKS.entrees).filter((e) => !e.dossier);
  if (entrees.some((e) => !cheminSur(e.nom))) throw new Error(CHEMIN_INTERDIT);
  const fichier = entrees.find((e) => e.nom.endsWith(NOM_DU_FICHIER_DE_DECK));
  if (!fichier) {
    if (entrees.some((e) => e.nom === ENTREE_PROGRESSION || e.nom.endsWith(`/${ENTREE_PROGRESSION}`)))
      throw new Error(C_EST_UNE_PROGRESSION);
    throw new Error(ARCHIVE_SANS_DECK);
  }
  if (fichier.tailleDeclaree > TAILLE_MAX_DU_JSON) throw new Error(ARCHIVE_TROP_GRANDE);
  const prefixe = fichier.nom.slice(0, fichier.nom.length - NOM_DU_FICHIER_DE_DECK.length);
  const parNom = new Map<string, EntreeZip>(entrees.map((e) => [e.nom, e]));
  const texte = new TextDecoder("utf-8").decode(extraireEntree(octets, fichier));
  return deckDepuisJson(texte, (nom) => {
    const entree = parNom.get(`${prefixe}${DOSSIER_MEDIA}/${nom.normalize("NFC")}`);
    return entree ? extraireEntree(octets, entree) : undefined;
  });
}

export async function lireJsonDeDeck(texte: string): Promise<DeckLu> {
  return deckDepuisJson(texte, () => undefined);
}
