// The order of two versions of one row, the same as the device link's merge
// (link/fusion.ts): the later `updated_at` wins; at equal times the greater
// canonical content. Windows use it to take another window's rows, and the
// SQLite back-end's upsert keeps it in the file (see instructions.ts).

import type { Row } from "./catalogue";
import { canoniquementPlusGrand } from "./jsonCanonique";

// Only the ISO 8601 forms with an explicit zone are read: other date texts are
// parsed in the local zone by the platform, so two devices in different zones
// would read different versions from the same row.
const ISO_AVEC_ZONE =
  /^(?:\d{4}|[+-]\d{6})-\d{2}-\d{2}T\d{2}:\d{2}(?::\d{2}(?:\.\d{1,9})?)?(?:Z|[+-]\d{2}:\d{2})$/;

export function lireInstant(texte: unknown): number | null {
  if (typeof texte !== "string" || !ISO_AVEC_ZONE.test(texte)) return null;
  const ms = Date.parse(texte);
  return Number.isFinite(ms) ? ms : null;
}

// A row's version; 0 when it has none the merge can read.
export function versionDe(ligne: Row | undefined): number {
  return ligne === undefined ? 0 : (lireInstant(ligne.updated_at) ?? 0);
}

// Whether `entrante` takes the place of `tenue` by the merge's order. A row
// without a readable version is taken as it comes (nothing orders it).
export function remplace(entrante: Row, tenue: Row | undefined): boolean {
  if (tenue === undefined) return true;
  const v = versionDe(entrante);
  if (v === 0) return true;
  const g = versionDe(tenue);
  return v > g || (v === g && canoniquementPlusGrand(entrante, tenue));
}
