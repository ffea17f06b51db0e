// Packets come from other devices' folders: outside input. Every operation is
// checked before it can touch the store; one that fails is skipped and counted.

import type { CatalogueLien } from "./contrats";
import { entreeAdmise, META_JOURNALISEES } from "./meta-journalisee";
import {
  operationDel,
  operationMeta,
  operationPut,
  type Ligne,
  type Operation,
  type ValeurJson,
} from "./operations";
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
