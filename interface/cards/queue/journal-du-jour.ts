// Today's review logs: what the daily caps and sibling burying count from.
// Everything restarts at local midnight.

import { estVivante, type CardRow, type DonneesCartes, type ReviewLogRow, type Table } from "../lignes";
import { auPlusTot, debutDuJour, instantDe } from "../temps";

export function journauxDuJour(
  donnees: Pick<DonneesCartes, "review_logs">,
  maintenant: Date,
): ReviewLogRow[] {
  const minuit = instantDe(debutDuJour(maintenant));
  const resultat: ReviewLogRow[] = [];
  for (const log of donnees.review_logs.values()) {
    if (estVivante(log) && auPlusTot(log.reviewed_at, minuit)) resultat.push(log);
  }
  return resultat;
}

// Notes that had any of their cards rated today.
export function notesNoteesAujourdhui(
  journaux: readonly ReviewLogRow[],
  cartes: Table<CardRow>,
): Set<string> {
  const notes = new Set<string>();
  for (const log of journaux) {
    const noteId = log.card_id ? cartes.get(log.card_id)?.note_id : undefined;
    if (noteId) notes.add(noteId);
  }
  return notes;
}
