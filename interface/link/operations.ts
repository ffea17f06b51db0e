// The journal's vocabulary: what a device records, writes out and reads back.

import type { ValeurJson } from "../hote/invoke";

export type { ValeurJson };

// A row as the local store holds it: JSON columns as structures, booleans as
// booleans. Absent columns may show up as undefined.
export type Ligne = Record<string, ValeurJson | undefined>;

// One write of the local store, as handed to the journal hook.
export type WriteOp =
  { kind: "put"; table: string; row: Ligne } | { kind: "delete"; table: string; id: string; vu?: string };

export interface OperationPut {
  t: "put";
  table: string;
  row: Ligne;
  at: number;
}

export interface OperationDel {
  t: "del";
  table: string;
  id: string;
  at: number;
}

export interface OperationMeta {
  t: "meta";
  cle: string;
  entree: string;
  valeur: ValeurJson;
  at: number;
}

export type Operation = OperationPut | OperationDel | OperationMeta;

export interface IdentiteAppareil {
  id: string;
  nom: string;
}

export interface Presence {
  id: string;
  nom: string;
  vu: string;
}

// Field order is the order written into every packet.
export function operationPut(table: string, row: Ligne, at: number): OperationPut {
  return { t: "put", table, row, at };
}

export function operationDel(table: string, id: string, at: number): OperationDel {
  return { t: "del", table, id, at };
}

export function operationMeta(cle: string, entree: string, valeur: ValeurJson, at: number): OperationMeta {
  return { t: "meta", cle, entree, valeur, at };
}
