// Which cards a note must have: one template index per card.

import type { Valeur } from "../../store/catalogue";

export type ChampsNote = Record<string, Valeur | undefined>;

export function clozeNumbers(texte: unknown): number[] {
  if (typeof texte !== "string") return [];
  const nombres = new Set<number>();
  for (const trouve of texte.matchAll(/\{\{c(\d+)::/g)) {
    const n = Number(trouve[1]);
    if (n > 0) nombres.add(n);
  }
  return [...nombres].sort((a, b) => a - b);
}

// A mask's group: its `g` when positive, else a group of its own.
export function occlusionGroupKey(masque: unknown, position: number): number {
  const g = typeof masque === "object" && masque !== null ? (masque as { g?: unknown }).g : undefined;
  return typeof g === "number" && g > 0 ? g : -(position + 1);
}

const rangs = (n: number) => Array.from({ length: n }, (_, i) => i);

export function templateIndexesFor(type: string, champs: ChampsNote): number[] {
  switch (type) {
    case "basic":
    case "latex":
      return [0];
    case "basic_reversed":
      return [0, 1];
    case "cloze": {
      const nombres = clozeNumbers(champs.text);
      return nombres.length > 0 ? rangs(nombres.length) : [0];
    }
    case "image_occlusion": {
      const masques = Array.isArray(champs.occlusions) ? champs.occlusions : [];
      if (masques.length === 0) return [0];
      if (champs.mode === "group") return rangs(new Set(masques.map(occlusionGroupKey)).size);
      return rangs(masques.length);
    }
    default:
      return [];
  }
}
