// When the next card of a deck (or of all decks) falls due.

import { parcourirLaPortee } from "./cartesIndex";
import { instant } from "./temps";
import type { DonneesCartes } from "./lignes";

export interface ProchaineEcheance {
  nextDue: string | null;
  scheduled: number;
}

export function nextDue(
  donnees: Pick<DonneesCartes, "decks" | "notes" | "cards" | "index">,
  deckId: string | null | undefined,
  maintenant: Date,
): ProchaineEcheance {
  const maintenantMs = maintenant.getTime();
  let premiere = Number.POSITIVE_INFINITY;
  let scheduled = 0;
  parcourirLaPortee(donnees, { deckId }, (carte) => {
    if (carte.suspended === true) return;
    const due = instant(carte.due);
    if (!(due > maintenantMs)) return;
    scheduled++;
    if (due < premiere) premiere = due;
  });
  return { nextDue: scheduled > 0 ? new Date(premiere).toISOString() : null, scheduled };
}
