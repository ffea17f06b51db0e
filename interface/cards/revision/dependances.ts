// The review session's store calls in this window: the flashcard functions
// over the local store and the data façade's note deletion.

import { api } from "../../shell/api";
import { estVivante } from "../lignes";
import { nextDueLocal, suspendCardLocal } from "../local/cartes";
import { applyAllDeadlines } from "../local/echeances";
import { cartesDeLaNote } from "../local/donnees";
import { buryNoteForToday, unburyNote } from "../local/enterrees";
import { buildStudyQueue, comptesParTranche, plafondsDuJour } from "../local/file";
import { reviewCardLocal, undoReviewLocal } from "../local/revision";
import type { DependancesSeance } from "./controleur";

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
