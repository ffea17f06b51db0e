// Rating a card and taking the rating back.

import { tableSpec } from "../store/catalogue";
import { vivante, nouvelId, type CardRow, type DonneesCartes, type Ecriture } from "./lignes";
import { etatDeCarte, nomEtat, noter, type CardState, type Grade } from "./scheduler";
import { studySettingsFor } from "./settings";

export interface UndoRecord {
  cardId: string;
  before: CardRow;
  logId: string;
}

export interface ReviewResult {
  due: string;
  state: CardState;
  isLeech: boolean;
  misDeCote: boolean;
  undo: UndoRecord;
}

// The card's own columns as the catalogue lists them: what an undo puts back.
const COLONNES_CARTE = tableSpec("cards")?.cols ?? [];

function colonnesDeCarte(carte: CardRow): Record<string, unknown> {
  const colonnes: Record<string, unknown> = {};
  for (const cle of COLONNES_CARTE) colonnes[cle] = Reflect.get(carte, cle) ?? null;
  return colonnes;
}

export function estGrade(valeur: unknown): valeur is Grade {
  return valeur === 1 || valeur === 2 || valeur === 3 || valeur === 4;
}

export function reviewCardEcritures(
  donnees: Pick<DonneesCartes, "cards" | "notes" | "study_config">,
  cardId: string,
  rating: Grade,
  durationMs: number | null | undefined,
  maintenant: Date,
): { resultat: ReviewResult; ecritures: Ecriture[] } | null {
  if (!estGrade(rating)) throw new Error(`note de révision invalide : ${String(rating)}`);
  const carte = vivante(donnees.cards, cardId);
  if (!carte) return null;
  const before: CardRow = { ...carte };
  const note = vivante(donnees.notes, carte.note_id);
  const reglages = studySettingsFor(donnees, note?.deck_id ?? null);

  const { card, log } = noter(carte, rating, maintenant, reglages.exigence);
  const etaitMaudite = carte.is_leech === true;
  const isLeech = card.lapses >= Math.max(2, reglages.seuilMaudite);
  const misDeCote = isLeech && !etaitMaudite && reglages.actionMaudite === "suspendre";
  const due = card.due.toISOString();
  const state = nomEtat(card.state);

  const apres: Record<string, unknown> = {
    ...colonnesDeCarte(carte),
    state,
    due,
    stability: card.stability,
    difficulty: card.difficulty,
    elapsed_days: card.elapsed_days,
    scheduled_days: card.scheduled_days,
    reps: card.reps,
    lapses: card.lapses,
    last_review: (card.last_review ?? maintenant).toISOString(),
    is_leech: isLeech,
    suspended: misDeCote ? true : carte.suspended === true,
  };
  const logId = nouvelId();
  const journal: Record<string, unknown> = {
    card_id: cardId,
    rating,
    state_before: nomEtat(etatDeCarte(carte.state)),
    stability: log.stability,
    difficulty: log.difficulty,
    elapsed_days: log.elapsed_days,
    scheduled_days: log.scheduled_days,
    duration_ms:
      typeof durationMs === "number" && Number.isFinite(durationMs) ? Math.round(durationMs) : null,
    reviewed_at: maintenant.toISOString(),
  };
  return {
    resultat: { due, state, isLeech, misDeCote, undo: { cardId, before, logId } },
    ecritures: [
      { kind: "put", table: "cards", id: cardId, patch: apres },
      { kind: "put", table: "review_logs", id: logId, patch: journal },
    ],
  };
}

// The card comes back as it was when it still exists; the log goes in any case.
export function undoReviewEcritures(donnees: Pick<DonneesCartes, "cards">, undo: UndoRecord): Ecriture[] {
  const ecritures: Ecriture[] = [];
  if (vivante(donnees.cards, undo.cardId)) {
    ecritures.push({ kind: "put", table: "cards", id: undo.cardId, patch: colonnesDeCarte(undo.before) });
  }
  ecritures.push({ kind: "delete", table: "review_logs", id: undo.logId });
  return ecritures;
}
