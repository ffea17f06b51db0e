// Sending a card back to the start; its review history stays.

import { vivante, type DonneesCartes, type Ecriture } from "./lignes";

export function repartirDeZeroEcritures(
  donnees: Pick<DonneesCartes, "cards">,
  cardId: string,
  maintenant: Date,
): Ecriture[] | null {
  if (!vivante(donnees.cards, cardId)) return null;
  return [
    {
      kind: "put",
      table: "cards",
      id: cardId,
      patch: {
        state: "new",
        due: maintenant.toISOString(),
        stability: null,
        difficulty: null,
        elapsed_days: 0,
        scheduled_days: 0,
        reps: 0,
        lapses: 0,
        last_review: null,
        is_leech: false,
        suspended: false,
      },
    },
  ];
}
