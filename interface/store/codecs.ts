// How values of the catalogue's columns are stored in SQLite and read back.

import type { Row, TableSpec, Valeur } from "./catalogue";

// The parameter sent to the database service for one column. Booleans stay
// booleans: the service binds them as 1/0.
export function encoderValeur(spec: TableSpec, colonne: string, valeur: Valeur | undefined): Valeur {
  if (valeur === undefined) return null;
  if (valeur !== null && typeof valeur !== "string" && spec.json.includes(colonne))
    return JSON.stringify(valeur);
  return valeur;
}

export function decoderValeur(spec: TableSpec, colonne: string, valeur: Valeur | undefined): Valeur {
  if (valeur === undefined) return null;
  if (typeof valeur === "number" && spec.bools.includes(colonne)) return valeur !== 0;
  if (typeof valeur === "string" && spec.json.includes(colonne)) {
    try {
      return JSON.parse(valeur) as Valeur;
    } catch {
      return valeur;
    }
  }
  return valeur;
}

// A row as SQLite answered it; every column kept, the catalogue's decoded.
export function decoderLigne(spec: TableSpec, brute: Record<string, Valeur>): Row {
  const ligne: Record<string, Valeur> = {};
  for (const [colonne, valeur] of Object.entries(brute))
    ligne[colonne] = decoderValeur(spec, colonne, valeur);
  ligne.id = String(brute.id ?? "");
  return ligne as Row;
}

// `_meta` values travel as JSON text; text that does not parse reads as absent.
export function encoderMeta(valeur: Valeur | undefined): string {
  return JSON.stringify(valeur === undefined ? null : valeur);
}

export function decoderMeta(texte: Valeur | undefined): Valeur | undefined {
  if (typeof texte !== "string") return undefined;
  try {
    const valeur = JSON.parse(texte) as Valeur;
    return valeur === null ? undefined : valeur;
  } catch {
    return undefined;
  }
}
