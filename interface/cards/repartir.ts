// Sending a card back to the start; its review history stays.

import { vivante, type DonneesCartes, type Ecriture } from "./lignes";
import { etatNeuf } from "./notes/cartes";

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
      patch: etatNeuf(maintenant),
    },
  ];
}
