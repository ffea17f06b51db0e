// The unit of every write, and what a persistence back-end offers.

import type { Row, TableName, Valeur } from "./catalogue";
import type { PartDeTable } from "./partDeTable";

// `choisieSur`, on a put only the store itself makes: the row of the same
// version this one was chosen over (by the merge's tie-break), which it may
// replace in the database (see instructions.ts). Never sent or journalled.
export type WriteOp =
  | { kind: "put"; table: string; row: Row; choisieSur?: Row }
  | { kind: "delete"; table: string; id: string; vu?: string };

// A `_meta` value written with rows, in their transaction (absent: removed).
export interface MetaAEcrire {
  cle: string;
  valeur: Valeur | undefined;
}

export type TablesChargees = Partial<Record<TableName, Row[]>>;
export type PoserLignes = (table: TableName, lignes: readonly Row[] | PartDeTable) => void;
// The share of the rows handed over so far, from 0 to 1.
export type AvancerLecture = (part: number) => void;

export interface StoreBackend {
  readonly kind: string;
  open(): Promise<void>;
  // Every catalogue table, or only `tables` when given.
  loadAll(tables?: readonly TableName[]): Promise<TablesChargees>;
  // Where a back-end reads in parts: every table's rows (or only `tables`'s)
  // handed over part by part as they are read (a table's parts in order,
  // empty tables never), so the caller can take them while the next parts
  // are still read; `avancer` hears how far the reading has come.
  parcourir?(poser: PoserLignes, tables?: readonly TableName[], avancer?: AvancerLecture): Promise<void>;
  // `meta`, when given, is written in the same transaction as the rows.
  write(ops: readonly WriteOp[], meta?: readonly MetaAEcrire[]): Promise<void>;
  getMeta(cle: string): Promise<Valeur | undefined>;
  setMeta(cle: string, valeur: Valeur | undefined): Promise<void>;
}

export const TAILLE_TRANCHE = 500;

export function enTranches<T>(liste: readonly T[], taille = TAILLE_TRANCHE): T[][] {
  const tranches: T[][] = [];
  for (let debut = 0; debut < liste.length; debut += taille)
    tranches.push(liste.slice(debut, debut + taille));
  return tranches;
}

export function texteErreur(raison: unknown): string {
  if (typeof raison === "string") return raison;
  if (raison instanceof Error) return raison.message;
  return String(raison);
}
