// A run of a table's rows as a back-end hands them over: either row objects
// already made, or the columns of a compact answer, whose rows are made only
// when asked for. A table that keeps such parts as they are (see
// tableEnColonnes.ts) never makes the rows nobody reads.

import type { Row } from "./catalogue";

export interface PartDeTable {
  readonly total: number;
  // Row r, made afresh at each call when the part holds columns.
  ligne(r: number): Row;
  id(r: number): string;
  // Row r as a view that reads a value when it is asked for, for a reader
  // that reads a field or two of every row (an index's key): it holds row r
  // only until the next call, and is never to be kept.
  vue(r: number): Row;
}

export function partDeLignes(lignes: readonly Row[]): PartDeTable {
  return {
    total: lignes.length,
    ligne: (r) => lignes[r]!,
    id: (r) => String(lignes[r]!.id),
    vue: (r) => lignes[r]!,
  };
}

export function enPart(lignes: readonly Row[] | PartDeTable): PartDeTable {
  return Array.isArray(lignes) ? partDeLignes(lignes) : (lignes as PartDeTable);
}

export function lignesDeLaPart(part: PartDeTable): Row[] {
  const lignes: Row[] = new Array(part.total);
  for (let r = 0; r < part.total; r++) lignes[r] = part.ligne(r);
  return lignes;
}
