// Taking cards out of every queue, and putting them back.

import { vivante, vivantes, type DonneesCartes, type Ecriture } from "./lignes";

export function suspendCardEcritures(
  donnees: Pick<DonneesCartes, "cards">,
  cardId: string,
  suspendue: boolean,
): Ecriture[] | null {
  if (!vivante(donnees.cards, cardId)) return null;
  return [{ kind: "put", table: "cards", id: cardId, patch: { suspended: suspendue } }];
}

// Only the cards whose flag differs are written.
export function suspendNoteEcritures(
  donnees: Pick<DonneesCartes, "cards">,
  noteId: string,
  suspendue: boolean,
): Ecriture[] {
  return [...vivantes(donnees.cards)]
    .filter((c) => c.note_id === noteId && (c.suspended === true) !== suspendue)
    .map((c): Ecriture => ({ kind: "put", table: "cards", id: c.id, patch: { suspended: suspendue } }));
}
