// The scoring scale of a series, read from whatever the row or a received
// file holds: missing or odd values fall back to the classic default, and a
// right answer is never worth nothing (0 reads as 1).

export type ModeQrm = "allOrNothing" | "partial";

export interface Bareme {
  correct: number;
  wrong: number;
  blank: number;
  qrm: ModeQrm;
  mode?: "edn";
}

export const BAREME_CLASSIQUE: Readonly<Bareme> = Object.freeze({
  correct: 1,
  wrong: -0.25,
  blank: 0,
  qrm: "partial",
});

export const BAREME_EDN: Readonly<Bareme> = Object.freeze({
  correct: 1,
  wrong: 0,
  blank: 0,
  qrm: "partial",
  mode: "edn",
});

const nombre = (valeur: unknown): number | null =>
  typeof valeur === "number" && Number.isFinite(valeur) ? valeur : null;

// A row or file without any scale uses the classic default.
export function lireBareme(brut: unknown): Bareme {
  if (brut === null || typeof brut !== "object" || Array.isArray(brut)) return { ...BAREME_CLASSIQUE };
  const b = brut as Record<string, unknown>;
  const bareme: Bareme = {
    correct: nombre(b.correct) || 1,
    wrong: nombre(b.wrong) ?? 0,
    blank: nombre(b.blank) ?? 0,
    qrm: b.qrm === "allOrNothing" ? "allOrNothing" : "partial",
  };
  if (b.mode === "edn") bareme.mode = "edn";
  return bareme;
}

export const estEdn = (bareme: Bareme): boolean => bareme.mode === "edn";
