// Counting cards: those of live notes of live decks, with what is due, new,
// or marked as a leech.

import type { Row } from "../../store/catalogue";
import { vivantes } from "../../store/ecriture";
import { localDB } from "../../store/localDB";
import { instant, parId, texteOuNul } from "../../store/lectures";
import { estVivante } from "../../store/ligneVivante";

export interface Comptes {
  total: number;
  due: number;
  fresh: number;
  leeches: number;
}

export const comptesVides = (): Comptes => ({ total: 0, due: 0, fresh: 0, leeches: 0 });

export function compter(comptes: Comptes, carte: Row, maintenant: number): void {
  compterA(comptes, carte, instant(carte.due), maintenant);
}

function compterA(comptes: Comptes, carte: Row, echeance: number, maintenant: number): void {
  comptes.total += 1;
  if (carte.suspended !== true && echeance <= maintenant) comptes.due += 1;
  if (carte.state === "new") comptes.fresh += 1;
  if (carte.is_leech === true) comptes.leeches += 1;
}

// Every live card whose note and deck are live, with its deck.
export function cartesDesDecks(): { carte: Row; deck: Row }[] {
  const decks = parId("decks");
  const deckDeNote = new Map<string, Row>();
  for (const note of vivantes("notes")) {
    const deck = decks.get(texteOuNul(note.deck_id) ?? "");
    if (deck) deckDeNote.set(note.id, deck);
  }
  const resultat: { carte: Row; deck: Row }[] = [];
  for (const carte of vivantes("cards")) {
    const deck = deckDeNote.get(texteOuNul(carte.note_id) ?? "");
    if (deck) resultat.push({ carte, deck });
  }
  return resultat;
}

// A deck's subject: its own, else its chapter's.
export function matiereDuDeck(deck: Row, chapitres: ReadonlyMap<string, Row>): string | null {
  const propre = texteOuNul(deck.subject_id);
  if (propre) return propre;
  return texteOuNul(chapitres.get(texteOuNul(deck.chapter_id) ?? "")?.subject_id);
}

export interface ComptesDesDecks {
  // Live deck id → the counts of its cards.
  parDeck: ReadonlyMap<string, Readonly<Comptes>>;
  // Every card of a live note of a live deck.
  total: Readonly<Comptes>;
  // Live note id → its deck and its due cards (notes with at least one):
  // what sibling burying holds back is counted from it.
  duesParNote: ReadonlyMap<string, { deckId: string; dues: number }>;
}

const TABLES_COMPTEES = ["decks", "notes", "cards"] as const;

interface Memoire {
  versions: number[];
  calculeA: number;
  // The earliest due time still ahead at `calculeA`: until then the due
  // counts stand.
  prochaineEcheance: number;
  comptes: ComptesDesDecks;
}

let memoire: Memoire | null = null;

// The same counts as `compter` over `cartesDesDecks()`, in one pass over
// the tables as they are (no copies), with the time each card is due.
function calculer(maintenant: number): Memoire {
  const decks = localDB.tableSync("decks");
  const comptesDuDeck = new Map<string, Comptes>();
  for (const deck of decks.values()) if (estVivante(deck)) comptesDuDeck.set(deck.id, comptesVides());
  const comptesDeLaNote = new Map<string, Comptes>();
  const deckDeLaNote = new Map<string, string>();
  for (const note of localDB.tableSync("notes").values()) {
    if (!estVivante(note)) continue;
    const deckId = texteOuNul(note.deck_id) ?? "";
    const comptes = comptesDuDeck.get(deckId);
    if (comptes) {
      comptesDeLaNote.set(note.id, comptes);
      deckDeLaNote.set(note.id, deckId);
    }
  }
  const duesParNote = new Map<string, { deckId: string; dues: number }>();
  const total = comptesVides();
  let prochaineEcheance = Number.POSITIVE_INFINITY;
  for (const carte of localDB.tableSync("cards").values()) {
    if (!estVivante(carte)) continue;
    const comptes = comptesDeLaNote.get(texteOuNul(carte.note_id) ?? "");
    if (!comptes) continue;
    const echeance = instant(carte.due);
    const dueAvant = comptes.due;
    compterA(comptes, carte, echeance, maintenant);
    if (comptes.due > dueAvant) {
      const noteId = texteOuNul(carte.note_id) ?? "";
      const deLaNote = duesParNote.get(noteId);
      if (deLaNote) deLaNote.dues += 1;
      else duesParNote.set(noteId, { deckId: deckDeLaNote.get(noteId) ?? "", dues: 1 });
    }
    compterA(total, carte, echeance, maintenant);
    if (carte.suspended !== true && echeance > maintenant && echeance < prochaineEcheance)
      prochaineEcheance = echeance;
  }
  return {
    versions: TABLES_COMPTEES.map((table) => localDB.versionSync(table)),
    calculeA: maintenant,
    prochaineEcheance,
    comptes: { parDeck: comptesDuDeck, total, duesParNote },
  };
}

// The card counts of every deck and of all of them at `maintenant`. The
// decks screen and the totals ask for them together and again after every
// change: they are kept until one of their tables changes or a card they
// count as not yet due becomes due. The answer is shared: read it, never
// change it.
export function comptesDesDecks(maintenant: number): ComptesDesDecks {
  const actuelle = memoire;
  if (
    actuelle &&
    maintenant >= actuelle.calculeA &&
    maintenant < actuelle.prochaineEcheance &&
    TABLES_COMPTEES.every((table, i) => localDB.versionSync(table) === actuelle.versions[i])
  )
    return actuelle.comptes;
  memoire = calculer(maintenant);
  return memoire.comptes;
}
