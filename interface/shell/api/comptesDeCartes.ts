// Counting cards: those of live notes of live decks, with what is due, new,
// or marked as a leech.

import type { Row } from "../../store/catalogue";
import { vivantes } from "../../store/ecriture";
import { instant, parId, texteOuNul } from "./lignesVivantes";

export interface Comptes {
  total: number;
  due: number;
  fresh: number;
  leeches: number;
}

export const comptesVides = (): Comptes => ({ total: 0, due: 0, fresh: 0, leeches: 0 });

export function compter(comptes: Comptes, carte: Row, maintenant: number): void {
  comptes.total += 1;
  if (carte.suspended !== true && instant(carte.due) <= maintenant) comptes.due += 1;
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
