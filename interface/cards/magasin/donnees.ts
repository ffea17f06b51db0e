// The flashcard functions' view of this window's store: its in-memory tables
// as they are (no copy), the indexes it keeps for them, and the "enterrees"
// meta value when the caller needs it.

import { localDB, preparerAuChargement, type CleIndex, type Groupes } from "../../store/localDB";
import type { Row } from "../../store/catalogue";
import { cleInstant } from "../temps";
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
  Table,
} from "../lignes";

const texte = (valeur: unknown): string | null =>
  typeof valeur === "string" ? valeur : typeof valeur === "number" ? String(valeur) : null;

// Index keys: defined once, since the store keys an index by its function.
const parDeck: CleIndex = (ligne) => texte(ligne.deck_id);
const parNote: CleIndex = (ligne) => texte(ligne.note_id);
const parCarte: CleIndex = (ligne) => texte(ligne.card_id);
// The UTC day of the rating; unreadable times are in no day, as they are in
// no "today".
const parJourUtc: CleIndex = (ligne) => cleInstant(ligne.reviewed_at).slice(0, 10) || null;
// Cards by due time; "" (first) for a card without one.
const parEcheance: CleIndex = (ligne) => cleInstant(ligne.due);
const parGenreEtEcheance: CleIndex = (ligne) => (ligne.state === "new" ? "n" : "r") + cleInstant(ligne.due);

// Rows of the store reach the flashcard functions as their loosely typed row
// shapes: every reader there checks the kind of each value it uses.
function table<T>(nom: string): Table<T> {
  return localDB.tableSync(nom) as ReadonlyMap<string, Row> as unknown as Table<T>;
}

function groupe<T>(groupes: Groupes, cle: string): Iterable<T> {
  return (groupes.get(cle)?.values() ?? []) as Iterable<Row> as Iterable<T>;
}

function* journauxDepuis(depuis: Date): Generator<ReviewLogRow> {
  const premierJour = depuis.toISOString().slice(0, 10);
  for (const [jour, logs] of localDB.indexSync("review_logs", parJourUtc)) {
    if (jour >= premierJour) yield* logs.values() as Iterable<Row> as Iterable<ReviewLogRow>;
  }
}

export const indexDuMagasin: IndexCartes = {
  notesDuDeck: (deckId) => groupe<NoteRow>(localDB.indexSync("notes", parDeck), deckId),
  cartesDeLaNote: (noteId) => groupe<CardRow>(localDB.indexSync("cards", parNote), noteId),
  journauxDeLaCarte: (cardId) => groupe<ReviewLogRow>(localDB.indexSync("review_logs", parCarte), cardId),
  journauxDepuis,
  cartesParEcheance: () => ordreDesCartes(parEcheance),
  cartesParGenreEtEcheance: () => ordreDesCartes(parGenreEtEcheance),
};

function ordreDesCartes(cle: CleIndex): readonly { cle: string; ligne: CardRow }[] {
  return localDB.ordreSync("cards", cle) as readonly { cle: string; ligne: Row }[] as unknown as readonly {
    cle: string;
    ligne: CardRow;
  }[];
}

// What the study queue reads besides the tables: built at the end of the
// store's load, so that the first queue a student asks for is as quick as
// the next ones.
const INDEX_DE_LA_FILE: readonly { table: string; cle: CleIndex; ordre?: true }[] = [
  { table: "notes", cle: parDeck },
  { table: "cards", cle: parNote },
  { table: "review_logs", cle: parJourUtc },
  { table: "cards", cle: parEcheance, ordre: true },
  { table: "cards", cle: parGenreEtEcheance, ordre: true },
];

// Every card row of a note, deleted-marked ones included.
export function cartesDeLaNote(noteId: string): CardRow[] {
  return [...indexDuMagasin.cartesDeLaNote(noteId)];
}

export function donneesDuMagasin(enterrees?: unknown): DonneesCartes {
  return {
    decks: table<DeckRow>("decks"),
    notes: table<NoteRow>("notes"),
    cards: table<CardRow>("cards"),
    review_logs: table<ReviewLogRow>("review_logs"),
    study_config: table<StudyConfigRow>("study_config"),
    chapters: table<ChapterRow>("chapters"),
    calendar_events: table<CalendarEventRow>("calendar_events"),
    enterrees,
    index: indexDuMagasin,
  };
}

export function preparerLaFileAuChargement(): void {
  preparerAuChargement(INDEX_DE_LA_FILE);
}
