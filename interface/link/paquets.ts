// Packets: how operations are cut into files, what the files are named, and
// how a file read back is told apart from an unreadable or future one.

import type { IdentiteAppareil, Operation, Presence } from "./operations";
import { texteDErreur } from "../hote/texteDErreur";

export const VERSION_PAQUET = 1;
export const NOM_PRESENCE = "presence.zst";
export const TAILLE_MAX_PAQUET = 4_000_000;

// One write-out's names share the time and the random part; the index tells
// its packets apart.
export function prefixeDeNoms(instant: number, hasard: () => number): string {
  const temps = new Date(instant).toISOString().replace(/[-:.]/g, "");
  const aleatoire = Math.floor(hasard() * 36 ** 6)
    .toString(36)
    .padStart(6, "0")
    .slice(-6);
  return `${temps}-${aleatoire}`;
}

export function nomDePaquet(prefixe: string, index: number): string {
  return `${prefixe}-${index}.zst`;
}

export interface EntetePaquet {
  appareil: string;
  nom: string;
  ecrit: string;
}

// The packets' texts, in order. A new packet starts before an operation that
// would bring the current one's operations beyond `tailleMax` characters; a
// packet always takes at least one operation.
export function textesDePaquets(
  ops: readonly Operation[],
  entete: EntetePaquet,
  tailleMax: number = TAILLE_MAX_PAQUET,
): string[] {
  const debut =
    `{"v":${VERSION_PAQUET},"appareil":${JSON.stringify(entete.appareil)},` +
    `"nom":${JSON.stringify(entete.nom)},"ecrit":${JSON.stringify(entete.ecrit)},"ops":[`;
  const textes: string[] = [];
  let courant: string[] = [];
  let taille = 0;
  for (const op of ops) {
    const json = JSON.stringify(op);
    if (courant.length > 0 && taille + json.length > tailleMax) {
      textes.push(`${debut}${courant.join(",")}]}`);
      courant = [];
      taille = 0;
    }
    courant.push(json);
    taille += json.length;
  }
  if (courant.length > 0) textes.push(`${debut}${courant.join(",")}]}`);
  return textes;
}

export type LecturePaquet =
  | { genre: "paquet"; ops: unknown[] }
  // Another format version, or no list of operations: left unmarked so that a
  // later version of the program can still read it.
  | { genre: "autre-version" }
  | { genre: "illisible" };

export function lirePaquet(texte: string): LecturePaquet {
  let brut: unknown;
  try {
    brut = JSON.parse(texte);
  } catch {
    return { genre: "illisible" };
  }
  if (brut === null || typeof brut !== "object" || Array.isArray(brut)) return { genre: "illisible" };
  const paquet = brut as { v?: unknown; ops?: unknown };
  if (paquet.v !== VERSION_PAQUET || !Array.isArray(paquet.ops)) return { genre: "autre-version" };
  return { genre: "paquet", ops: paquet.ops };
}

export function textePresence(moi: IdentiteAppareil, vu: string): string {
  return JSON.stringify({ id: moi.id, nom: moi.nom, vu });
}

export function lirePresence(texte: string): Presence | null {
  try {
    const brut = JSON.parse(texte) as Partial<Record<keyof Presence, unknown>> | null;
    if (brut === null || typeof brut !== "object") return null;
    const { id, nom, vu } = brut;
    if (typeof id !== "string" || typeof nom !== "string" || typeof vu !== "string") return null;
    return { id, nom, vu };
  } catch {
    return null;
  }
}

export function enTelechargement(raison: unknown): boolean {
  return texteDErreur(raison).includes("ICLOUD_EN_TELECHARGEMENT");
}
