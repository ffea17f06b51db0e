// A note read from a file made ready for the store: its images pointed at
// new media keys, its tags put back among its fields, its HTML cleaned, and
// the reason it cannot be kept when it cannot.

import { clozeNumbers } from "../notes/templates";
import { NOTE_TYPES } from "../notes/types";
import { aTraduire } from "../../src/lib/i18n/traduire";
import { NOM_PAR_DEFAUT_A_L_IMPORT, type NoteLue } from "./deckLu";
import { imagesDepuisLeFichier, dernierSegment } from "./imagesDesChamps";

export const CLOZE_SANS_TEXTE = aTraduire("cloze sans texte");
export const CLOZE_SANS_TROU = aTraduire("cloze sans aucun trou {{c1::…}}");
export const OCCLUSION_EN_PIXELS = aTraduire(
  "occlusion d'Anki 23.10 en pixels (réenregistre-la dans un Anki récent)",
);
export const OCCLUSION_SANS_MASQUE = aTraduire("occlusion sans masque");
export const OCCLUSION_SANS_IMAGE = aTraduire("occlusion sans image");
export const CARTE_SANS_RECTO = aTraduire("carte sans recto");

export function typeInconnu(type: string): string {
  return `type de carte inconnu (${type})`;
}

export type Nettoyeur = (html: string) => string;

export type NotePreparee =
  | { ok: true; type: string; fields: Record<string, unknown>; images: Set<string> }
  | { ok: false; raison: string };

const blanc = (valeur: unknown) => typeof valeur !== "string" || valeur.trim() === "";

function raisonDeRejet(type: string, fields: Record<string, unknown>): string | null {
  if (!(NOTE_TYPES as readonly string[]).includes(type)) return typeInconnu(type);
  if (type === "cloze") {
    if (blanc(fields.text)) return CLOZE_SANS_TEXTE;
    if (clozeNumbers(fields.text).length === 0) return CLOZE_SANS_TROU;
    return null;
  }
  if (type === "image_occlusion") {
    if (fields.occlusionsEnPixels) return OCCLUSION_EN_PIXELS;
    if (!Array.isArray(fields.occlusions) || fields.occlusions.length === 0) return OCCLUSION_SANS_MASQUE;
    if (blanc(fields.imageKey)) return OCCLUSION_SANS_IMAGE;
    return null;
  }
  return blanc(fields.front) ? CARTE_SANS_RECTO : null;
}

function nettoyerValeur(valeur: unknown, nettoyer: Nettoyeur): unknown {
  if (typeof valeur === "string") return nettoyer(valeur);
  if (Array.isArray(valeur)) return valeur.map((v) => nettoyerValeur(v, nettoyer));
  if (typeof valeur === "object" && valeur !== null)
    return Object.fromEntries(Object.entries(valeur).map(([k, v]) => [k, nettoyerValeur(v, nettoyer)]));
  return valeur;
}

// `cleDe` answers the key a media name of the file will have, or nothing
// when the file lacks that image.
export function preparerNote(
  note: NoteLue,
  cleDe: (nom: string) => string | undefined,
  nettoyer: Nettoyeur,
): NotePreparee {
  const images = new Set<string>();
  const suivre = (nom: string) => {
    const cle = cleDe(nom);
    if (cle !== undefined) images.add(nom);
    return cle;
  };
  const fields: Record<string, unknown> = {};
  for (const [cle, valeur] of Object.entries(note.fields)) {
    // Keys written in a file are never trusted; `image` gives the only one.
    if (cle === "imageKey" || cle === "image" || cle === "tags") continue;
    fields[cle] = typeof valeur === "string" ? imagesDepuisLeFichier(valeur, suivre) : valeur;
  }
  if (typeof note.fields.image === "string") {
    const cle = suivre(dernierSegment(note.fields.image.trim()));
    if (cle !== undefined) fields.imageKey = cle;
  }
  if (note.tags.length > 0) fields.tags = [...note.tags];
  for (const [cle, valeur] of Object.entries(fields))
    if (cle !== "imageKey") fields[cle] = nettoyerValeur(valeur, nettoyer);
  const raison = raisonDeRejet(note.type, fields);
  if (raison !== null) return { ok: false, raison };
  return { ok: true, type: note.type, fields, images };
}

const ESSAIS_MAX = 499;

// The name, or with " (2)" … " (499)", the first a live deck does not
// have; past that, the time in parentheses.
export function nomDeDeckLibre(nom: string, pris: ReadonlySet<string>, maintenant: number): string {
  const base = nom.trim() === "" ? NOM_PAR_DEFAUT_A_L_IMPORT : nom.trim();
  if (!pris.has(base)) return base;
  for (let n = 2; n <= ESSAIS_MAX; n++) if (!pris.has(`${base} (${n})`)) return `${base} (${n})`;
  return `${base} (${maintenant})`;
}
