// Today's review logs: what the daily caps and sibling burying count from.
// Everything restarts at local midnight.

import { estVivante, type CardRow, type DonneesCartes, type ReviewLogRow, type Table } from "../lignes";
import { auPlusTot, debutDuJour, instantDe } from "../temps";

export function journauxDuJour(
  donnees: Pick<DonneesCartes, "review_logs" | "index">,
  maintenant: Date,
): ReviewLogRow[] {
  const debut = debutDuJour(maintenant);
  const minuit = instantDe(debut);
  const resultat: ReviewLogRow[] = [];
  const source = donnees.index ? donnees.index.journauxDepuis(debut) : donnees.review_logs.values();
  for (const log of source) {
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
