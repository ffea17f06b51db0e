// FSRS-5 (ts-fsrs 4.7.1) with the published default weights, a 36500-day
// maximum interval and same-day learning steps. One scheduler is kept per
// retention rounded to three decimals, with fuzz for real ratings and
// previews, without for simulations.

import { fsrs, Rating, State, type Card, type FSRS, type Grade as GradeFsrs, type ReviewLog } from "ts-fsrs";
import { instant } from "./temps";
import type { CardRow } from "./lignes";

export const MAXIMUM_INTERVAL = 36500;

export type CardState = "new" | "learning" | "review" | "relearning";
export const CARD_STATES: readonly CardState[] = ["new", "learning", "review", "relearning"];

// A rating of a review, from 1 (again) to 4 (easy); a "note" elsewhere is a flashcard note.
export type Grade = 1 | 2 | 3 | 4;
export const GRADES: readonly Grade[] = [1, 2, 3, 4];

const planificateurs = new Map<string, FSRS>();

export function planificateur(retention: number, fuzz: boolean): FSRS {
  const arrondie = Math.round(retention * 1000) / 1000;
  const cle = `${arrondie}|${fuzz}`;
  let trouve = planificateurs.get(cle);
  if (!trouve) {
    trouve = fsrs({
      request_retention: arrondie,
      maximum_interval: MAXIMUM_INTERVAL,
      enable_fuzz: fuzz,
      enable_short_term: true,
    });
    planificateurs.set(cle, trouve);
  }
  return trouve;
}

function nombre(valeur: unknown): number {
  return typeof valeur === "number" && Number.isFinite(valeur) ? valeur : 0;
}

export function etatDeCarte(state: unknown): State {
  const index = CARD_STATES.indexOf(state as CardState);
  return index < 0 ? State.New : (index as State);
}

export function versCarteFsrs(carte: CardRow, maintenant: Date): Card {
  const due = instant(carte.due);
  const derniere = instant(carte.last_review);
  const stability = nombre(carte.stability);
  // The formulas of a studied card divide by its stability: one that came
  // without a usable memory state (another device, an import) is scheduled
  // as new rather than given an invalid due time.
  const state = stability > 0 ? etatDeCarte(carte.state) : State.New;
  return {
    due: Number.isNaN(due) ? maintenant : new Date(due),
    stability,
    difficulty: nombre(carte.difficulty),
    elapsed_days: nombre(carte.elapsed_days),
    scheduled_days: nombre(carte.scheduled_days),
    reps: nombre(carte.reps),
    lapses: nombre(carte.lapses),
    state,
    last_review: Number.isNaN(derniere) ? undefined : new Date(derniere),
  };
}

export interface Issue {
  card: Card;
  log: ReviewLog;
}

export function noter(carte: CardRow, note: Grade, maintenant: Date, retention: number): Issue {
  return planificateur(retention, true).next(versCarteFsrs(carte, maintenant), maintenant, note as GradeFsrs);
}

// When the card would be due after each rating, as ISO strings.
export function previewDues(carte: CardRow, maintenant: Date, retention: number): Record<Grade, string> {
  const apercu = planificateur(retention, true).repeat(versCarteFsrs(carte, maintenant), maintenant);
  return {
    1: apercu[Rating.Again].card.due.toISOString(),
    2: apercu[Rating.Hard].card.due.toISOString(),
    3: apercu[Rating.Good].card.due.toISOString(),
    4: apercu[Rating.Easy].card.due.toISOString(),
  };
}

export function nomEtat(state: State): CardState {
  return CARD_STATES[state] ?? "new";
}
