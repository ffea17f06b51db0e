// The draw of a self-test: every card that could be studied in the chosen
// decks, shuffled, cut to the batch size. Nothing about scheduling matters
// here, so the items carry no preview of the next due times.

import { parcourirLaPortee } from "../cartesIndex";
import { vivante, type DonneesCartes } from "../lignes";
import { lireChamps } from "../notes/types";
import type { QueueItem } from "../queue/items";
import { melanger, type Aleatoire } from "../queue/ordering";

export type ItemAutoTest = Omit<QueueItem, "preview">;

export const TAILLE_PAR_DEFAUT = 50;

export function drawSelfTest(
  donnees: Pick<DonneesCartes, "decks" | "notes" | "cards" | "index">,
  deckIds: readonly string[],
  size: number,
  aleatoire?: Aleatoire,
): ItemAutoTest[] {
  // Only live decks: a deck deleted since the choice was made draws nothing,
  // even if its notes were not swept yet.
  const decks = [...new Set(deckIds)].filter((id) => vivante(donnees.decks, id) !== undefined);
  if (decks.length === 0) return [];
  const items: ItemAutoTest[] = [];
  parcourirLaPortee(donnees, { deckIds: decks }, (carte, note) => {
    if (carte.suspended === true) return;
    const item: ItemAutoTest = {
      cardId: carte.id,
      templateIndex: typeof carte.template_index === "number" ? carte.template_index : 0,
      noteId: note.id,
      noteType: typeof note.type === "string" ? note.type : "",
      fields: lireChamps(note.fields),
    };
    const deck = vivante(donnees.decks, note.deck_id);
    const badge = typeof deck?.badge === "string" ? deck.badge.trim() : "";
    if (badge !== "") {
      item.badge = badge;
      item.badgeCouleur = deck?.badge_couleur ?? null;
    }
    items.push(item);
  });
  const garder = Math.max(1, Number.isFinite(size) ? Math.floor(size) : TAILLE_PAR_DEFAUT);
  return melanger(items, aleatoire, garder).slice(0, garder);
}
