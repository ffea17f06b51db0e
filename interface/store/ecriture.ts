// Writing one row: every catalogue column, the table's first-write
// defaults, the bookkeeping columns and a fresh `updated_at`.

import { estTableDuCatalogue, FIRST_WRITE_DEFAULTS, fullColumns, type Row, type Valeur } from "./catalogue";
import { isoMaintenant } from "./identifiants";
import {
  isBulkWriting,
  localDB,
  localDelete,
  localUpsert,
  notifierChangement,
  withBulkWrites,
} from "./localDB";
import { estVivante } from "./ligneVivante";

export type Patch = Record<string, Valeur | undefined>;

export async function writeRow(table: string, id: string, patch: Patch): Promise<Row> {
  if (!estTableDuCatalogue(table)) throw new Error(`table sync inconnue: ${table}`);
  const existante = localDB.getSync(table, id);
  const fusion: Patch = {
    created_at: isoMaintenant(),
    ...FIRST_WRITE_DEFAULTS[table],
    ...existante,
    ...patch,
  };
  const ligne: Record<string, Valeur> = {};
  for (const colonne of fullColumns(table)) {
    const valeur = fusion[colonne];
    ligne[colonne] = valeur === undefined ? null : valeur;
  }
  return localUpsert(table, id, ligne);
}

export async function removeRow(table: string, id: string): Promise<void> {
  localDelete(table, id);
}

// Rows every reader sees.
export function vivantes(table: string): Row[] {
  return localDB.getAllSync(table).filter(estVivante);
}

export function vivante(table: string, id: string | null | undefined): Row | undefined {
  if (id === null || id === undefined) return undefined;
  const ligne = localDB.getSync(table, String(id));
  return estVivante(ligne) ? ligne : undefined;
}

// Several rows as one bulk write, then one change event, unless an outer
// bulk is still open (its owner raises the event).
export async function enMasse<T>(fn: () => Promise<T>): Promise<T> {
  const resultat = await withBulkWrites(fn);
  if (!isBulkWriting()) notifierChangement();
  return resultat;
}
