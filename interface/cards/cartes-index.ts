// Lookups over the live rows, built once per call.

import { estVivante, type CardRow, type DeckRow, type DonneesCartes, type NoteRow } from "./lignes";

export function parId<T extends { id: string }>(
  rows: readonly T[],
  garder: (row: T) => boolean = estVivante,
): Map<string, T> {
  const index = new Map<string, T>();
  for (const row of rows) if (garder(row)) index.set(row.id, row);
  return index;
}

export function trouverVivante<T extends { id: string; deleted_at?: string | null }>(
  rows: readonly T[],
  id: string,
): T | undefined {
  for (const row of rows) if (row.id === id && estVivante(row)) return row;
  return undefined;
}

// The decks a study scope covers: one deck, several, or every live deck.
export interface Portee {
  deckId?: string | null;
  deckIds?: readonly string[] | null;
}

export function decksDeLaPortee(donnees: Pick<DonneesCartes, "decks">, portee: Portee): Set<string> {
  if (portee.deckId) return new Set([portee.deckId]);
  if (portee.deckIds) return new Set(portee.deckIds);
  return new Set(donnees.decks.filter(estVivante).map((deck) => deck.id));
}

// Live cards whose live note belongs to the scope, with their note.
export function cartesDeLaPortee(
  donnees: Pick<DonneesCartes, "decks" | "notes" | "cards">,
  portee: Portee,
): { carte: CardRow; note: NoteRow }[] {
  const decks = decksDeLaPortee(donnees, portee);
  const notes = parId(donnees.notes, (note) => estVivante(note) && !!note.deck_id && decks.has(note.deck_id));
  const resultat: { carte: CardRow; note: NoteRow }[] = [];
  for (const carte of donnees.cards) {
    if (!estVivante(carte) || !carte.note_id) continue;
    const note = notes.get(carte.note_id);
    if (note) resultat.push({ carte, note });
  }
  return resultat;
}

export function deckDeLaNote(
  donnees: Pick<DonneesCartes, "decks">,
  note: NoteRow | undefined,
): DeckRow | undefined {
  return note?.deck_id ? trouverVivante(donnees.decks, note.deck_id) : undefined;
}
