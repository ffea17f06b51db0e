// Which cards a study scope covers.

import { estVivante, vivante, type CardRow, type DonneesCartes, type NoteRow } from "./lignes";

// One deck, several, or every live deck.
export interface Portee {
  deckId?: string | null;
  deckIds?: readonly string[] | null;
}

export type DansLaPortee = (note: NoteRow) => boolean;

export function filtreDePortee(donnees: Pick<DonneesCartes, "decks">, portee: Portee): DansLaPortee {
  if (portee.deckId) {
    const deckId = portee.deckId;
    return (note) => note.deck_id === deckId;
  }
  if (portee.deckIds) {
    const decks = new Set(portee.deckIds);
    return (note) => !!note.deck_id && decks.has(note.deck_id);
  }
  return (note) => vivante(donnees.decks, note.deck_id) !== undefined;
}

function decksNommes(portee: Portee): string[] | null {
  if (portee.deckId) return [portee.deckId];
  if (portee.deckIds) return [...new Set(portee.deckIds)];
  return null;
}

// Calls `visiter` for every live card whose live note belongs to the scope.
// Named decks are reached through the store's indexes when it keeps them;
// every deck means every card anyway, so the card table is read in order.
export function parcourirLaPortee(
  donnees: Pick<DonneesCartes, "decks" | "notes" | "cards" | "index">,
  portee: Portee,
  visiter: (carte: CardRow, note: NoteRow) => void,
): void {
  const decks = donnees.index ? decksNommes(portee) : null;
  if (donnees.index && decks) {
    for (const deckId of decks) {
      for (const note of donnees.index.notesDuDeck(deckId)) {
        if (!estVivante(note) || note.deck_id !== deckId) continue;
        for (const carte of donnees.index.cartesDeLaNote(note.id)) {
          if (estVivante(carte) && carte.note_id === note.id) visiter(carte, note);
        }
      }
    }
    return;
  }
  const dansLaPortee = filtreDePortee(donnees, portee);
  // Cards of one note are usually together: remember the last note's answer.
  let derniereNoteId: string | null | undefined;
  let derniereNote: NoteRow | undefined;
  for (const carte of donnees.cards.values()) {
    if (!estVivante(carte)) continue;
    if (carte.note_id !== derniereNoteId) {
      derniereNoteId = carte.note_id;
      const note = vivante(donnees.notes, carte.note_id);
      derniereNote = note && dansLaPortee(note) ? note : undefined;
    }
    if (derniereNote) visiter(carte, derniereNote);
  }
}

export function cartesDeLaPortee(
  donnees: Pick<DonneesCartes, "decks" | "notes" | "cards" | "index">,
  portee: Portee,
): { carte: CardRow; note: NoteRow }[] {
  const resultat: { carte: CardRow; note: NoteRow }[] = [];
  parcourirLaPortee(donnees, portee, (carte, note) => resultat.push({ carte, note }));
  return resultat;
}
