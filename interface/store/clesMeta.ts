// The `_meta` keys the device link carries to other devices, each with the
// way two devices' values are merged. Every other key stays on the device.

export type GenreFusion = "carte" | "ensemble" | "entier";

export const CLES_META_JOURNALISEES: Readonly<Record<string, GenreFusion>> = Object.freeze({
  docFiles: "carte",
  carnetFiles: "carte",
  deckDirs: "carte",
  "annote.projection": "carte",
  suppressions: "carte",
  docsAdoptesICloud: "carte",
  fusionsArbo: "carte",
  deckArchivesVues: "ensemble",
  postitTypes: "entier",
  surlignageTypes: "entier",
  remarqueTypes: "entier",
});

export function genreFusion(cle: string): GenreFusion | undefined {
  return Object.hasOwn(CLES_META_JOURNALISEES, cle) ? CLES_META_JOURNALISEES[cle] : undefined;
}
