// Taking cards out of every queue, and putting them back.

import { estVivante, type DonneesCartes, type Ecriture } from "./lignes";

export function suspendCardEcritures(
  donnees: Pick<DonneesCartes, "cards">,
  cardId: string,
  suspendue: boolean,
): Ecriture[] | null {
  const carte = donnees.cards.find((c) => c.id === cardId && estVivante(c));
  if (!carte) return null;
  return [{ kind: "put", table: "cards", id: cardId, patch: { suspended: suspendue } }];
}

// Only the cards whose flag differs are written.
export function suspendNoteEcritures(
  donnees: Pick<DonneesCartes, "cards">,
  noteId: string,
  suspendue: boolean,
): Ecriture[] {
  return donnees.cards
    .filter((c) => c.note_id === noteId && estVivante(c) && (c.suspended === true) !== suspendue)
    .map((c): Ecriture => ({ kind: "put", table: "cards", id: c.id, patch: { suspended: suspendue } }));
}
