// Row versions: a row's `updated_at` read as milliseconds, and back.

import type { Ligne } from "./operations";
import { lireInstant } from "../store/ordreDesVersions";

// Highest time an operation may carry. Far beyond any real date, yet low enough
// that a version one millisecond above it still has an ISO form, and far below
// 2^53, where adding one millisecond stops changing a number.
export const AT_MAX = 8_000_000_000_000_000;

// Read the same way as the store orders rows (see store/ordreDesVersions.ts).
export { lireInstant };

export function versionDeLigne(ligne: Ligne | undefined): number | null {
  return ligne === undefined ? null : lireInstant(ligne.updated_at);
}

export function isoDe(ms: number): string {
  return new Date(ms).toISOString();
}

export function estInstantAdmis(at: unknown): at is number {
  return typeof at === "number" && Number.isInteger(at) && at >= 0 && at <= AT_MAX;
}

// The row as it must travel with a put stamped `at`: every device then holds
// the same `updated_at`, and reads the same version back from it.
export function ligneAuVersion(ligne: Ligne, at: number): Ligne {
  return versionDeLigne(ligne) === at ? ligne : { ...ligne, updated_at: isoDe(at) };
}
