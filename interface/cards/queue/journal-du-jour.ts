// Today's review logs: what the daily caps and sibling burying count from.
// Everything restarts at local midnight.

import { estVivante, type CardRow, type DonneesCartes, type ReviewLogRow } from "../lignes";
import { debutDuJour, instant } from "../temps";

export function journauxDuJour(
  donnees: Pick<DonneesCartes, "review_logs">,
  maintenant: Date,
): ReviewLogRow[] {
  const minuit = debutDuJour(maintenant).getTime();
  return donnees.review_logs.filter((log) => estVivante(log) && instant(log.reviewed_at) >= minuit);
}

// Notes that had any of their cards rated today.
export function notesNoteesAujourdhui(
  journaux: readonly ReviewLogRow[],
  cartesParId: ReadonlyMap<string, CardRow>,
): Set<string> {
  const notes = new Set<string>();
  for (const log of journaux) {
    const noteId = log.card_id ? cartesParId.get(log.card_id)?.note_id : undefined;
    if (noteId) notes.add(noteId);
  }
  return notes;
}
