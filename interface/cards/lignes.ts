// The rows this subsystem reads, as the local store hands them over. Columns
// are typed loosely on purpose: older data and other devices may carry values
// of another kind, and every reader below checks what it uses.

import { estVivante } from "../store/ligneVivante";

export { estVivante };
export type { Ecriture } from "../store/appliquerEcritures";
export { nouvelId } from "../store/identifiants";

export interface LigneBase {
  id: string;
  updated_at?: string | null;
  deleted_at?: string | null;
}

export interface NoteRow extends LigneBase {
  deck_id?: string | null;
  type?: string | null;
  fields?: unknown;
  source_document_id?: string | null;
  created_at?: string | null;
}

export interface CardRow extends LigneBase {
  note_id?: string | null;
  template_index?: number | null;
  state?: string | null;
  due?: string | null;
  stability?: number | null;
  difficulty?: number | null;
  elapsed_days?: number | null;
  scheduled_days?: number | null;
  reps?: number | null;
  lapses?: number | null;
  last_review?: string | null;
  is_leech?: boolean | null;
  suspended?: boolean | null;
  created_at?: string | null;
}

export interface ReviewLogRow extends LigneBase {
  card_id?: string | null;
  rating?: number | null;
  state_before?: string | null;
  stability?: number | null;
  difficulty?: number | null;
  elapsed_days?: number | null;
  scheduled_days?: number | null;
  duration_ms?: number | null;
  reviewed_at?: string | null;
}

export interface DeckRow extends LigneBase {
  name?: string | null;
  chapter_id?: string | null;
  subject_id?: string | null;
  badge?: string | null;
  badge_couleur?: string | null;
}

export interface StudyConfigRow extends LigneBase {
  deck_id?: string | null;
  new_per_day?: unknown;
  reviews_per_day?: unknown;
  target_retention?: unknown;
  bury_siblings?: unknown;
  leech_threshold?: unknown;
  leech_action?: unknown;
  session_order?: unknown;
}

export interface ChapterRow extends LigneBase {
  subject_id?: string | null;
}

export interface CalendarEventRow extends LigneBase {
  starts_at?: string | null;
  ends_at?: string | null;
  is_exam?: boolean | null;
  subject_id?: string | null;
}

// One in-memory table of the local store: row id to row, deleted-marked rows
// included.
export type Table<T> = ReadonlyMap<string, T>;

// Ways into the tables that avoid scanning them whole, when the store keeps
// them up to date. Each may hand back deleted-marked rows: readers still check.
export interface IndexCartes {
  notesDuDeck(deckId: string): Iterable<NoteRow>;
  cartesDeLaNote(noteId: string): Iterable<CardRow>;
  journauxDeLaCarte(cardId: string): Iterable<ReviewLogRow>;
  // At least every log reviewed at or after `depuis` (more is allowed).
  journauxDepuis(depuis: Date): Iterable<ReviewLogRow>;
  // Every card with its due time as sortable text (`cleInstant`), earliest
  // first, then by id; cards without a readable due time come first, with
  // key "".
  cartesParEcheance(): readonly { cle: string; ligne: CardRow }[];
  // The same with the key prefixed by the card's kind: "n" for a new card
  // (state "new"), "r" for any other; so new cards, then the others, each
  // earliest first.
  cartesParGenreEtEcheance(): readonly { cle: string; ligne: CardRow }[];
}

// What the flashcard functions read: the store's tables, the "enterrees"
// meta value, and the store's indexes when there are some.
export interface DonneesCartes {
  decks: Table<DeckRow>;
  notes: Table<NoteRow>;
  cards: Table<CardRow>;
  review_logs: Table<ReviewLogRow>;
  study_config: Table<StudyConfigRow>;
  chapters: Table<ChapterRow>;
  calendar_events: Table<CalendarEventRow>;
  enterrees?: unknown;
  index?: IndexCartes;
}

export function vivante<T extends LigneBase>(table: Table<T>, id: string | null | undefined): T | undefined {
  if (id === null || id === undefined) return undefined;
  const ligne = table.get(id);
  return ligne && estVivante(ligne) ? ligne : undefined;
}

export function* vivantes<T extends LigneBase>(table: Table<T>): Generator<T> {
  for (const ligne of table.values()) if (estVivante(ligne)) yield ligne;
}
