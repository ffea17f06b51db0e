// How values of the catalogue's columns are stored in SQLite and read back.

import type { Row, TableName, TableSpec, Valeur } from "./catalogue";
import { CONSTRUCTEURS } from "./constructeursDeLignes";
import { lignesDeLaPart, type PartDeTable } from "./partDeTable";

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
// The row object is fresh from the bridge, so it is decoded in place:
// loading a vault decodes hundreds of thousands of rows.
export function decoderLigne(spec: TableSpec, brute: Record<string, Valeur>): Row {
  for (const colonne of spec.bools) {
    const valeur = brute[colonne];
    if (typeof valeur === "number") brute[colonne] = valeur !== 0;
  }
  for (const colonne of spec.json) {
    const valeur = brute[colonne];
    if (typeof valeur === "string") brute[colonne] = decoderValeur(spec, colonne, valeur);
  }
  if (typeof brute.id !== "string") brute.id = String(brute.id ?? "");
  return brute as Row;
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

// Rows given as one list of keys and, for each key, the list of its values
// row after row (the compact answer of the host; a key null in every row
// comes as null instead of its list), made into the very objects
// `decoderLigne` makes of `db_query` rows: same keys in the same order, same
// decoding. The part keeps the lists and makes a row when it is asked for.
export function partCompacte(
  spec: TableSpec,
  colonnes: readonly string[],
  valeurs: readonly (readonly Valeur[] | null)[],
  total: number,
): PartDeTable {
  let nulles: readonly Valeur[] | null = null;
  const liste = (k: number): readonly Valeur[] =>
    valeurs[k] ?? (nulles ??= new Array<Valeur>(total).fill(null));
  const rangId = colonnes.indexOf("id");
  const ids = rangId < 0 ? null : liste(rangId);
  const id = (r: number) => {
    const valeur = ids?.[r];
    return typeof valeur === "string" ? valeur : String(valeur ?? "");
  };
  const constructeur = CONSTRUCTEURS[spec.table as TableName];
  if (constructeur && constructeur.colonnes === colonnes.join(",")) {
    const listes: Record<string, readonly Valeur[]> = {};
    colonnes.forEach((colonne, k) => (listes[colonne] = liste(k)));
    return { total, ligne: (r) => constructeur.faire(listes, r), id };
  }
  // Every row starts as a copy of this one, so all rows share one shape and
  // each is made in one allocation.
  const gabarit: Record<string, Valeur> = {};
  for (const colonne of colonnes) gabarit[colonne] = null;
  // Columns null in every row (deleted_at, row_version and other columns
  // never written) keep the template's null.
  const cles: string[] = [];
  const listes: (readonly Valeur[])[] = [];
  colonnes.forEach((colonne, k) => {
    const valeursDeLaColonne = valeurs[k];
    if (valeursDeLaColonne && valeursDeLaColonne.some((valeur) => valeur !== null)) {
      cles.push(colonne);
      listes.push(valeursDeLaColonne);
    }
  });
  const n = cles.length;
  return {
    total,
    ligne(r) {
      const ligne: Record<string, Valeur> = { ...gabarit };
      for (let k = 0; k < n; k++) ligne[cles[k]!] = listes[k]![r]!;
      return decoderLigne(spec, ligne);
    },
    id,
  };
}

export function decoderLignesCompactes(
  spec: TableSpec,
  colonnes: readonly string[],
  valeurs: readonly (readonly Valeur[] | null)[],
  total: number,
): Row[] {
  return lignesDeLaPart(partCompacte(spec, colonnes, valeurs, total));
}
