// The review session's store calls in this window: the flashcard functions
// over the local store and the data façade's note deletion.

import { api } from "../../shell/api";
import { estVivante } from "../lignes";
import { nextDueLocal, suspendCardLocal } from "./cartes";
import { applyAllDeadlines } from "./echeances";
import { cartesDeLaNote } from "./donnees";
import { buryNoteForToday, unburyNote } from "./enterrees";
import { buildStudyQueue, comptesParTranche, plafondsDuJour } from "./file";
import { reviewCardLocal, undoReviewLocal } from "./revision";
import type { DependancesSeance } from "../revision/controleur";

export function dependancesDuMagasin(): DependancesSeance {
  return {
    applyAllDeadlines,
    buildStudyQueue,
    comptesParTranche,
    reviewCardLocal,
    undoReviewLocal,
    suspendCardLocal,
    buryNoteForToday,
    unburyNote,
    deleteNote: (noteId) => api.deleteNote(noteId),
    cartesVivantesDeLaNote: (noteId) =>
      cartesDeLaNote(noteId)
        .filter((carte) => estVivante(carte) && carte.note_id === noteId)
        .map((carte) => carte.id),
    nextDueLocal,
    plafondsDuJour,
    maintenant: () => Date.now(),
  };
}
