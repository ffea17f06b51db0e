// What the decks screen counts as due: the cards the sessions it opens will
// serve today. Due cards that sibling burying (or a note set aside for today)
// keeps for tomorrow are left out of the due figures and counted apart, so a
// tile never offers "Réviser" over a session that would end at once.

import type { ResumeDeck } from "../magasin/decks";
import type { GardeesPourDemain } from "../magasin/gardeesPourDemain";

export interface DeckDuJour extends ResumeDeck {
  // Due cards kept for tomorrow, not counted in `due`.
  demain: number;
}

export function decksDuJour(decks: readonly ResumeDeck[], gardees: GardeesPourDemain): DeckDuJour[] {
  return decks.map((deck) => {
    const demain = Math.min(deck.due, gardees.parDeck[deck.id] ?? 0);
    return { ...deck, due: deck.due - demain, demain };
  });
}

export function totauxDuJour<T extends { due: number }>(
  totaux: T,
  gardees: GardeesPourDemain,
): T & { demain: number } {
  const demain = Math.min(totaux.due, gardees.total);
  return { ...totaux, due: totaux.due - demain, demain };
}
