// Reading the store for the façade: live rows by id, and the plain readers
// the answers share.

import type { Row } from "./catalogue";
import { vivante, vivantes, writeRow, type Patch } from "./ecriture";

export function parId(table: string): Map<string, Row> {
  return new Map(vivantes(table).map((ligne) => [ligne.id, ligne]));
}

export const texteOuNul = (valeur: unknown): string | null =>
  valeur === null || valeur === undefined ? null : String(valeur);

export const position = (ligne: Row): number => {
  const valeur = Number(ligne.position ?? 0);
  return Number.isFinite(valeur) ? valeur : 0;
};

export function parPosition<T extends Row>(lignes: T[]): T[] {
  return lignes.sort((a, b) => position(a) - position(b));
}

export function instant(valeur: unknown): number {
  return typeof valeur === "string" && valeur !== "" ? Date.parse(valeur) : Number.NaN;
}

// Changes to a row another device deleted meanwhile are dropped: writing
// would bring back a bare row no screen can reach.
export async function ecrireSiVivante(table: string, id: string, patch: Patch): Promise<boolean> {
  if (!vivante(table, id)) return false;
  await writeRow(table, id, patch);
  return true;
}

// Only the fields the caller gave (undefined = not given).
export function champsDonnes(correspondance: Record<string, string>, donnes: object): Patch {
  const patch: Patch = {};
  for (const [champ, colonne] of Object.entries(correspondance)) {
    if (!Object.hasOwn(donnes, champ)) continue;
    const valeur = (donnes as Record<string, unknown>)[champ];
    if (valeur !== undefined) patch[colonne] = valeur as Patch[string];
  }
  return patch;
}

export const OK = { ok: true } as const;
export type Ok = typeof OK;
