// The exam quota: spread the subject's unseen cards evenly over the days left
// before its next exam.

import {
  estVivante,
  vivante,
  type CardRow,
  type ChapterRow,
  type DeckRow,
  type DonneesCartes,
  type Table,
} from "../lignes";
import { instant, UN_JOUR_MS } from "../temps";
import { journauxDuJour } from "./journalDuJour";

// A deck's subject is its own, else its chapter's.
function matiereDuDeck(deck: DeckRow | undefined, chapitres: Table<ChapterRow>): string | null {
  if (!deck) return null;
  if (deck.subject_id) return deck.subject_id;
  return vivante(chapitres, deck.chapter_id)?.subject_id ?? null;
}

// Start of the subject's next exam that is not over yet, in ms.
function prochainExamen(
  donnees: Pick<DonneesCartes, "calendar_events">,
  matiere: string,
  maintenantMs: number,
): number | null {
  let premier: number | null = null;
  for (const evenement of donnees.calendar_events.values()) {
    if (!estVivante(evenement) || !evenement.is_exam || evenement.subject_id !== matiere) continue;
    const debut = instant(evenement.starts_at);
    if (Number.isNaN(debut)) continue;
    const finLue = instant(evenement.ends_at);
    const fin = Number.isNaN(finLue) ? debut : finLue;
    if (fin < maintenantMs) continue;
    if (premier === null || debut < premier) premier = debut;
  }
  return premier;
}

export function quotaExamen(
  donnees: Pick<
    DonneesCartes,
    "decks" | "chapters" | "notes" | "cards" | "review_logs" | "calendar_events" | "index"
  >,
  deckId: string,
  maintenant: Date,
): number | null {
  const matiere = matiereDuDeck(vivante(donnees.decks, deckId), donnees.chapters);
  if (!matiere) return null;
  const maintenantMs = maintenant.getTime();
  const examen = prochainExamen(donnees, matiere, maintenantMs);
  if (examen === null) return null;
  const joursRestants = Math.max(1, Math.ceil((examen - maintenantMs) / UN_JOUR_MS));

  const decks = new Set<string>();
  for (const deck of donnees.decks.values()) {
    if (estVivante(deck) && matiereDuDeck(deck, donnees.chapters) === matiere) decks.add(deck.id);
  }
  const dansLaMatiere = (noteId: string | null | undefined): boolean => {
    const note = vivante(donnees.notes, noteId);
    return !!note?.deck_id && decks.has(note.deck_id);
  };
  let nouvelles = 0;
  // Suspended cards count: they are still to be learnt before the exam.
  const compter = (carte: CardRow) => {
    if (carte.state === "new" && estVivante(carte) && dansLaMatiere(carte.note_id)) nouvelles++;
  };
  if (donnees.index) {
    for (const deckId of decks)
      for (const note of donnees.index.notesDuDeck(deckId))
        for (const carte of donnees.index.cartesDeLaNote(note.id)) compter(carte);
  } else {
    for (const carte of donnees.cards.values()) compter(carte);
  }
  let commenceesAujourdhui = 0;
  for (const log of journauxDuJour(donnees, maintenant)) {
    if (log.state_before !== "new") continue;
    const carte = vivante(donnees.cards, log.card_id);
    if (carte && dansLaMatiere(carte.note_id)) commenceesAujourdhui++;
  }
  return Math.max(0, Math.ceil(nouvelles / joursRestants) - commenceesAujourdhui);
}
