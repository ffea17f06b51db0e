// Packets come from other devices' folders: outside input. Every operation is
// checked before it can touch the store; one that fails is skipped and counted.

import type { CatalogueLien } from "./contrats";
import { entreeAdmise, ENTREES_REFUSEES, META_JOURNALISEES } from "./metaJournalisee";
import {
  operationDel,
  operationMeta,
  operationPut,
  type Ligne,
  type Operation,
  type ValeurJson,
} from "./operations";
import { jsonCanonique } from "./jsonCanonique";
import { estInstantAdmis, ligneAuVersion } from "./versions";

function estObjet(x: unknown): x is Record<string, unknown> {
  return x !== null && typeof x === "object" && !Array.isArray(x);
}

function ligneAdmise(row: unknown, colonnes: ReadonlySet<string>): row is Ligne {
  if (!estObjet(row) || Object.getPrototypeOf(row) !== Object.prototype) return false;
  if (typeof row.id !== "string") return false;
  // Own keys, "__proto__" included when the text carried one: none may name a
  // column the catalogue does not know.
  return Object.keys(row).every((colonne) => colonnes.has(colonne));
}

// The operation in its checked form (a put's row carrying `updated_at` equal
// to its time), or null when it must not be applied.
export function operationAdmise(brute: unknown, catalogue: CatalogueLien): Operation | null {
  if (!estObjet(brute) || !estInstantAdmis(brute.at)) return null;
  const at = brute.at;
  switch (brute.t) {
    case "put": {
      const colonnes = typeof brute.table === "string" ? catalogue.get(brute.table) : undefined;
      if (!colonnes || !ligneAdmise(brute.row, colonnes)) return null;
      return operationPut(brute.table as string, ligneAuVersion(brute.row, at), at);
    }
    case "del": {
      if (typeof brute.table !== "string" || !catalogue.has(brute.table)) return null;
      if (typeof brute.id !== "string") return null;
      return operationDel(brute.table, brute.id, at);
    }
    case "meta": {
      const genre = typeof brute.cle === "string" ? META_JOURNALISEES.get(brute.cle) : undefined;
      if (!genre || typeof brute.entree !== "string" || !Object.hasOwn(brute, "valeur")) return null;
      const valeur = brute.valeur as ValeurJson;
      if (!entreeAdmise(genre, brute.entree, valeur)) return null;
      return operationMeta(brute.cle as string, brute.entree, valeur, at);
    }
    default:
      return null;
  }
}

// Whether a refused operation is well formed but names what this catalogue
// does not know: a table, a column, a journalled meta key or a kind of
// operation added by a later version of the program. Such an operation is
// not garbage: it is kept for the version that will understand it.
export function operationDUneVersionUlterieure(brute: unknown, catalogue: CatalogueLien): boolean {
  if (!estObjet(brute) || !estInstantAdmis(brute.at) || typeof brute.t !== "string") return false;
  switch (brute.t) {
    case "put": {
      if (typeof brute.table !== "string" || ENTREES_REFUSEES.has(brute.table)) return false;
      const row = brute.row;
      if (!estObjet(row) || Object.getPrototypeOf(row) !== Object.prototype) return false;
      if (typeof row.id !== "string") return false;
      const colonnes = Object.keys(row);
      if (colonnes.some((c) => ENTREES_REFUSEES.has(c))) return false;
      const connues = catalogue.get(brute.table);
      return connues === undefined || colonnes.some((c) => !connues.has(c));
    }
    case "del":
      return (
        typeof brute.table === "string" &&
        !ENTREES_REFUSEES.has(brute.table) &&
        !catalogue.has(brute.table) &&
        typeof brute.id === "string"
      );
    case "meta":
      return (
        typeof brute.cle === "string" &&
        !META_JOURNALISEES.has(brute.cle) &&
        !brute.cle.startsWith("lien.") &&
        typeof brute.entree === "string" &&
        !ENTREES_REFUSEES.has(brute.entree) &&
        Object.hasOwn(brute, "valeur")
      );
    default:
      return true;
  }
}

// A short text that changes whenever the catalogue or the journalled meta keys
// do, that is, when the program was updated: packets held back for a later
// version are read again then.
export function empreinteDuCatalogue(catalogue: CatalogueLien): string {
  const texte = jsonCanonique({
    tables: Object.fromEntries([...catalogue].map(([table, colonnes]) => [table, [...colonnes].sort()])),
    meta: Object.fromEntries(META_JOURNALISEES),
  });
  let h1 = 0xdeadbeef;
  let h2 = 0x41c6ce57;
  for (let i = 0; i < texte.length; i++) {
    const c = texte.charCodeAt(i);
    h1 = Math.imul(h1 ^ c, 2654435761);
    h2 = Math.imul(h2 ^ c, 1597334677);
  }
  h1 = Math.imul(h1 ^ (h1 >>> 16), 2246822507) ^ Math.imul(h2 ^ (h2 >>> 13), 3266489909);
  h2 = Math.imul(h2 ^ (h2 >>> 16), 2246822507) ^ Math.imul(h1 ^ (h1 >>> 13), 3266489909);
  return (4294967296 * (2097151 & h2) + (h1 >>> 0)).toString(36);
}
