// The 367 knowledge items of the French national medical exams (second
// cycle), built into the program, and their search: digits match the start
// of the number, other text the number and title, accents and case ignored.

import liste from "./itemsEdn.json";

export interface ItemEdn {
  numero: number;
  titre: string;
}

export const ITEMS_EDN: readonly ItemEdn[] = liste;

export const etiquetteDeLItem = (item: ItemEdn) => `Item ${item.numero} · ${item.titre}`;

export function sansAccents(texte: string): string {
  return texte
    .normalize("NFD")
    .replace(/\p{M}/gu, "")
    .toLowerCase()
    .replace(/œ/g, "oe")
    .replace(/æ/g, "ae")
    .replace(/[’‘`´]/g, "'")
    .replace(/\s+/g, " ")
    .trim();
}

const cherchables = ITEMS_EDN.map((item) => ({ item, texte: sansAccents(`${item.numero} ${item.titre}`) }));

export function chercherItemsEdn(recherche: string): ItemEdn[] {
  const demande = sansAccents(recherche);
  if (demande === "") return [...ITEMS_EDN];
  if (/^\d+$/.test(demande)) return ITEMS_EDN.filter((item) => String(item.numero).startsWith(demande));
  return cherchables.filter((c) => c.texte.includes(demande)).map((c) => c.item);
}

// The number of an item target's label made from one of these items.
export function numeroDeLEtiquette(label: string | null | undefined): number | null {
  const trouve = /^Item (\d{1,3}) · /.exec(label ?? "");
  const numero = trouve ? Number(trouve[1]) : null;
  return numero !== null && numero >= 1 && numero <= ITEMS_EDN.length ? numero : null;
}
