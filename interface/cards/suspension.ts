// Taking cards out of every queue, and putting them back.

import { estVivante, vivante, type DonneesCartes, type Ecriture } from "./lignes";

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
  donnees: Pick<DonneesCartes, "cards" | "index">,
  noteId: string,
  suspendue: boolean,
): Ecriture[] {
  const cartes = donnees.index ? donnees.index.cartesDeLaNote(noteId) : donnees.cards.values();
  return [...cartes]
    .filter((c) => estVivante(c))
    .filter((c) => c.note_id === noteId && (c.suspended === true) !== suspendue)
    .map((c): Ecriture => ({ kind: "put", table: "cards", id: c.id, patch: { suspended: suspendue } }));
}
