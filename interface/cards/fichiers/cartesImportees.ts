// A card's scheduling and history as a file carries them, turned into the
// columns of a card and of its review logs. A value of the wrong kind falls
// back to what a new card has: a file never makes a card unreadable.

import { etatNeuf } from "../notes/cartes";
import type { PlanificationLue, RevisionLue } from "./deckLu";

const ETATS = new Set(["new", "learning", "review", "relearning"]);

const instant = (v: unknown): string | null =>
  typeof v === "string" && v !== "" && Number.isFinite(Date.parse(v))
    ? new Date(Date.parse(v)).toISOString()
    : null;
const nombre = (v: unknown): number | null => (typeof v === "number" && Number.isFinite(v) ? v : null);
const compte = (v: unknown): number => {
  const n = nombre(v);
  return n === null || n < 0 ? 0 : n;
};

export function colonnesDeCarte(
  planification: PlanificationLue | undefined,
  maintenant: Date,
): Record<string, unknown> {
  const neuve = etatNeuf(maintenant);
  if (!planification) return neuve;
  const state =
    typeof planification.state === "string" && ETATS.has(planification.state) ? planification.state : "new";
  return {
    ...neuve,
    state,
    due: instant(planification.due) ?? neuve.due,
    stability: nombre(planification.stability),
    difficulty: nombre(planification.difficulty),
    elapsed_days: compte(planification.elapsedDays),
    scheduled_days: compte(planification.scheduledDays),
    reps: compte(planification.reps),
    lapses: compte(planification.lapses),
    last_review: instant(planification.lastReview),
    suspended: planification.suspended === true,
  };
}

export function colonnesDeRevision(revision: RevisionLue, cardId: string): Record<string, unknown> | null {
  const rating = nombre(revision.rating);
  const reviewedAt = instant(revision.reviewedAt);
  if (rating === null || ![1, 2, 3, 4].includes(rating) || reviewedAt === null) return null;
  return {
    card_id: cardId,
    rating,
    state_before:
      typeof revision.stateBefore === "string" && ETATS.has(revision.stateBefore)
        ? revision.stateBefore
        : "new",
    stability: nombre(revision.stability),
    difficulty: nombre(revision.difficulty),
    elapsed_days: compte(revision.elapsedDays),
    scheduled_days: compte(revision.scheduledDays),
    duration_ms: compte(revision.durationMs),
    reviewed_at: reviewedAt,
  };
}

export function revisionsDe(planification: PlanificationLue | undefined): RevisionLue[] {
  const liste = planification?.reviews;
  return Array.isArray(liste)
    ? liste.filter((r): r is RevisionLue => typeof r === "object" && r !== null && !Array.isArray(r))
    : [];
}
