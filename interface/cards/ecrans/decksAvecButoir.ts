// Which decks carry a deadline of their own: live deadline rows of kind
// "deck" with a date, or rows without a valid kind that name a deck.

import { vivantes } from "../../store/ecriture";

const GENRES = new Set(["deck", "chapitre", "matiere", "examen"]);

export function decksAvecDateButoir(): Set<string> {
  const ids = new Set<string>();
  for (const ligne of vivantes("deck_deadlines")) {
    if (typeof ligne.due_on !== "string") continue;
    const genre =
      typeof ligne.cible_kind === "string" && GENRES.has(ligne.cible_kind) ? ligne.cible_kind : null;
    const cible = typeof ligne.cible_id === "string" && ligne.cible_id !== "" ? ligne.cible_id : null;
    const deck =
      genre === "deck" ? (cible ?? ligne.deck_id) : genre === null || cible === null ? ligne.deck_id : null;
    if (typeof deck === "string" && deck !== "") ids.add(deck);
  }
  return ids;
}
