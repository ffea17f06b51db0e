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

// Rows every reader sees: those without `deleted_at`.
export function vivantes(table: string): Row[] {
  return localDB
    .getAllSync(table)
    .filter((ligne) => ligne.deleted_at === null || ligne.deleted_at === undefined);
}

export function vivante(table: string, id: string | null | undefined): Row | undefined {
  if (id === null || id === undefined) return undefined;
  const ligne = localDB.getSync(table, String(id));
  return ligne && (ligne.deleted_at === null || ligne.deleted_at === undefined) ? ligne : undefined;
}

// Several rows as one bulk write, then one change event, unless an outer
// bulk is still open (its owner raises the event).
export async function enMasse<T>(fn: () => Promise<T>): Promise<T> {
  const resultat = await withBulkWrites(fn);
  if (!isBulkWriting()) notifierChangement();
  return resultat;
}
