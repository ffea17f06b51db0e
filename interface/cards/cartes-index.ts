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

// Calls `visiter` for every live card whose live note belongs to the scope.
export function parcourirLaPortee(
  donnees: Pick<DonneesCartes, "decks" | "notes" | "cards">,
  portee: Portee,
  visiter: (carte: CardRow, note: NoteRow) => void,
): void {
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
  donnees: Pick<DonneesCartes, "decks" | "notes" | "cards">,
  portee: Portee,
): { carte: CardRow; note: NoteRow }[] {
  const resultat: { carte: CardRow; note: NoteRow }[] = [];
  parcourirLaPortee(donnees, portee, (carte, note) => resultat.push({ carte, note }));
  return resultat;
}
