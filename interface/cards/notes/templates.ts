// Which cards a note must have: one template index per card.

import { lireChamps, occlusionGroups, occlusionMode } from "./types";

// N is a positive integer: "{{c0::" is text, as it is for the card faces.
const NUMERO_TROU = /\{\{c(0*[1-9]\d*)::/g;

export function clozeNumbers(text: unknown): number[] {
  if (typeof text !== "string") return [];
  const numeros = new Set<number>();
  for (const trouve of text.matchAll(NUMERO_TROU)) numeros.add(Number(trouve[1]));
  return [...numeros].sort((a, b) => a - b);
}

function premiersEntiers(n: number): number[] {
  return Array.from({ length: n }, (_, i) => i);
}

// For cloze notes the index is the rank of the cloze number, not the number:
// c1, c3, c7 give 0, 1, 2.
export function templateIndexesFor(type: unknown, fields: unknown): number[] {
  const champs = lireChamps(fields);
  switch (type) {
    case "basic":
    case "latex":
      return [0];
    case "basic_reversed":
      return [0, 1];
    case "cloze":
      return premiersEntiers(Math.max(1, clozeNumbers(champs.text).length));
    case "image_occlusion": {
      const masques: unknown[] = Array.isArray(champs.occlusions) ? champs.occlusions : [];
      if (masques.length === 0) return [0];
      if (occlusionMode(champs.mode) === "group") return premiersEntiers(occlusionGroups(masques).length);
      return premiersEntiers(masques.length);
    }
    default:
      return [];
  }
}
