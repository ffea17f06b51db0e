// The session's fetching over a store stand-in: which cards reach the
// session when the queue puts cards it already showed first.
import { describe, expect, it } from "vitest";
import type { QueueOptions } from "../queue/build";
import type { QueueItem } from "../queue/items";
import { DEFAULT_STUDY_SETTINGS } from "../settings";
import type { Tranche } from "../tranches";
import { SeanceDeRevision, type DependancesSeance } from "./controleur";
import { carteCourante, estTerminee } from "./seance";

const zeros: Record<Tranche, number> = {
  nouvelle: 0,
  facile: 0,
  moyenne: 0,
  difficile: 0,
  tres_difficile: 0,
};

const item = (cardId: string): QueueItem => ({
  cardId,
  templateIndex: 0,
  noteId: `n-${cardId}`,
  noteType: "basic",
  fields: { front: cardId, back: cardId },
  preview: { 1: "1 min", 2: "5 min", 3: "10 min", 4: "4 j" },
});

// A queue that, once the first batch was taken, puts those cards first
// again (all rated "Encore" and due once more) before the cards never shown.
function fileQuiRepresente(total: number) {
  const cartes = Array.from({ length: total }, (_, i) => `c${String(i).padStart(2, "0")}`);
  const demandes: number[] = [];
  const d: DependancesSeance = {
    applyAllDeadlines: async () => null,
    buildStudyQueue: async (options: QueueOptions) => {
      const limite = options.limit ?? 50;
      demandes.push(limite);
      return cartes.slice(0, limite).map(item);
    },
    comptesParTranche: () => ({ parTranche: zeros, parTrancheDues: zeros }),
    reviewCardLocal: async () => null,
    undoReviewLocal: async () => undefined,
    suspendCardLocal: async () => true,
    buryNoteForToday: async () => undefined,
    unburyNote: async () => undefined,
    deleteNote: async () => undefined,
    cartesVivantesDeLaNote: () => [],
    nextDueLocal: () => ({ nextDue: null, scheduled: 0 }),
    plafondsDuJour: () => ({
      atteint: false,
      revisionsRetenues: 0,
      nouvellesRetenues: 0,
      soeursEnterrees: 0,
      reglages: { ...DEFAULT_STUDY_SETTINGS },
    }),
    maintenant: () => Date.parse("2026-03-29T08:00:00.000Z"),
  };
  return { d, demandes };
}

describe("fetching the session's batches", () => {
  it.each([
    ["cards shown earlier fill a whole batch", 60, 60],
    ["fewer cards than a batch", 30, 30],
  ])("%s: every card reaches the session once", async (_cas, total, attendu) => {
    const { d } = fileQuiRepresente(total);
    const seance = new SeanceDeRevision({ genre: "deck", deckId: "d" }, null, d);
    await seance.ouvrir();
    await seance.calme();
    const montrees: string[] = [];
    for (let garde = 0; garde < 200 && !estTerminee(seance.seance); garde++) {
      const carte = carteCourante(seance.seance);
      if (!carte) break;
      montrees.push(carte.cardId);
      seance.reveler();
      seance.noter(1);
      await seance.calme();
    }
    expect(estTerminee(seance.seance)).toBe(true);
    expect(new Set(montrees).size).toBe(montrees.length);
    expect(montrees).toHaveLength(attendu);
  });
});
