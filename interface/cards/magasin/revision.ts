// Rating a card of this window's store, and taking the rating back. The card
// and its review log are written together: one change event, one database
// transaction.

import { reviewCardEcritures, undoReviewEcritures, type ReviewResult, type UndoRecord } from "../rating";
import type { Grade } from "../scheduler";
import { appliquerEcritures } from "../../store/appliquerEcritures";
import { donneesDuMagasin } from "./donnees";

export type { ReviewResult, UndoRecord };

// Nothing when the card no longer exists. Resolves once memory holds the
// rating and the database write is queued.
export async function reviewCardLocal(
  cardId: string,
  rating: Grade,
  durationMs?: number | null,
): Promise<ReviewResult | null> {
  const issue = reviewCardEcritures(donneesDuMagasin(), cardId, rating, durationMs, new Date());
  if (!issue) return null;
  await appliquerEcritures(issue.ecritures);
  return issue.resultat;
}

export async function undoReviewLocal(undo: UndoRecord): Promise<void> {
  await appliquerEcritures(undoReviewEcritures(donneesDuMagasin(), undo));
}
