// The review session's store calls in this window: the flashcard functions
// over the local store.

import { estVivante } from "../lignes";
import { nextDueLocal, suspendCardLocal } from "./cartes";
import { applyAllDeadlines } from "./echeances";
import { cartesDeLaNote } from "./donnees";
import { buryNoteForToday, unburyNote } from "./enterrees";
import { buildStudyQueueLocal, comptesParTrancheLocal, plafondsDuJourLocal } from "./file";
import { reviewCardLocal, undoReviewLocal } from "./revision";
import { deleteNote } from "./notes";
import type { DependancesSeance } from "../revision/controleur";

export function dependancesDuMagasin(): DependancesSeance {
  return {
    applyAllDeadlines,
    buildStudyQueue: buildStudyQueueLocal,
    comptesParTranche: comptesParTrancheLocal,
    reviewCardLocal,
    undoReviewLocal,
    suspendCardLocal,
    buryNoteForToday,
    unburyNote,
    deleteNote,
    cartesVivantesDeLaNote: (noteId) =>
      cartesDeLaNote(noteId)
        .filter((carte) => estVivante(carte) && carte.note_id === noteId)
        .map((carte) => carte.id),
    nextDueLocal,
    plafondsDuJour: plafondsDuJourLocal,
    maintenant: () => Date.now(),
  };
}
