// Small data sets for the flashcard tests.

import type {
  CalendarEventRow,
  CardRow,
  ChapterRow,
  DeckRow,
  DonneesCartes,
  IndexCartes,
  NoteRow,
  ReviewLogRow,
  StudyConfigRow,
} from "../cards/lignes";
import { cleInstant } from "../cards/temps";

let compteur = 0;
export function idEssai(prefixe: string): string {
  compteur++;
  return `${prefixe}-${compteur}`;
}

export interface Donnees extends DonneesCartes {
  decks: Map<string, DeckRow>;
  notes: Map<string, NoteRow>;
  cards: Map<string, CardRow>;
  review_logs: Map<string, ReviewLogRow>;
  study_config: Map<string, StudyConfigRow>;
  chapters: Map<string, ChapterRow>;
  calendar_events: Map<string, CalendarEventRow>;
}

export function table<T extends { id: string }>(rows: readonly T[]): Map<string, T> {
  return new Map(rows.map((row) => [row.id, row]));
}

export function donneesVides(): Donnees {
  return {
    decks: new Map(),
    notes: new Map(),
    cards: new Map(),
    review_logs: new Map(),
    study_config: new Map(),
    chapters: new Map(),
    calendar_events: new Map(),
  };
}

export function ajouterReglages(d: Donnees, champs: Partial<StudyConfigRow>): StudyConfigRow {
  const row: StudyConfigRow = { id: idEssai("cfg"), deck_id: null, deleted_at: null, ...champs };
  d.study_config.set(row.id, row);
  return row;
}

export function ajouterDeck(d: Donnees, champs: Partial<DeckRow> = {}): DeckRow {
  const deck: DeckRow = { id: idEssai("deck"), name: "Deck", deleted_at: null, ...champs };
  d.decks.set(deck.id, deck);
  return deck;
}

export function ajouterNote(d: Donnees, deckId: string, champs: Partial<NoteRow> = {}): NoteRow {
  const note: NoteRow = {
    id: idEssai("note"),
    deck_id: deckId,
    type: "basic",
    fields: { front: "Q", back: "R" },
    deleted_at: null,
    created_at: "2026-01-01T00:00:00.000Z",
    ...champs,
  };
  d.notes.set(note.id, note);
  return note;
}

export function ajouterCarte(d: Donnees, noteId: string, champs: Partial<CardRow> = {}): CardRow {
  const carte: CardRow = {
    id: idEssai("carte"),
    note_id: noteId,
    template_index: 0,
    state: "new",
    due: "2026-01-01T00:00:00.000Z",
    stability: null,
    difficulty: null,
    elapsed_days: 0,
    scheduled_days: 0,
    reps: 0,
    lapses: 0,
    last_review: null,
    is_leech: false,
    suspended: false,
    deleted_at: null,
    ...champs,
  };
  d.cards.set(carte.id, carte);
  return carte;
}

export function ajouterJournal(d: Donnees, cardId: string, champs: Partial<ReviewLogRow> = {}): ReviewLogRow {
  const log: ReviewLogRow = {
    id: idEssai("log"),
    card_id: cardId,
    rating: 3,
    state_before: "review",
    reviewed_at: "2026-01-01T00:00:00.000Z",
    deleted_at: null,
    ...champs,
  };
  d.review_logs.set(log.id, log);
  return log;
}

// A studied card, due at `due`.
export function carteRevue(due: string, champs: Partial<CardRow> = {}): Partial<CardRow> {
  return {
    state: "review",
    due,
    stability: 10,
    difficulty: 5,
    reps: 3,
    lapses: 0,
    scheduled_days: 10,
    last_review: "2026-01-01T08:00:00.000Z",
    ...champs,
  };
}

// The indexes a store would keep, computed plainly from the tables: the same
// data read both ways must give the same answers.
export function indexDe(d: DonneesCartes): IndexCartes {
  return {
    notesDuDeck: (deckId) => [...d.notes.values()].filter((n) => n.deck_id === deckId),
    cartesDeLaNote: (noteId) => [...d.cards.values()].filter((c) => c.note_id === noteId),
    journauxDeLaCarte: (cardId) => [...d.review_logs.values()].filter((l) => l.card_id === cardId),
    journauxDepuis: () => d.review_logs.values(),
    cartesParEcheance: () => ordre((ligne) => cleInstant(ligne.due)),
    cartesParGenreEtEcheance: () =>
      ordre((ligne) => (ligne.state === "new" ? "n" : "r") + cleInstant(ligne.due)),
  };
  function ordre(cle: (ligne: CardRow) => string) {
    return [...d.cards.values()]
      .map((ligne) => ({ cle: cle(ligne), ligne }))
      .sort((a, b) =>
        a.cle !== b.cle
          ? a.cle < b.cle
            ? -1
            : 1
          : a.ligne.id < b.ligne.id
            ? -1
            : a.ligne.id > b.ligne.id
              ? 1
              : 0,
      );
  }
}
