// The exam quota: spread the subject's unseen cards evenly over the days left
// before its next exam.

import { estVivante, type ChapterRow, type DeckRow, type DonneesCartes } from "../lignes";
import { parId, trouverVivante } from "../cartes-index";
import { instant, UN_JOUR_MS } from "../temps";
import { journauxDuJour } from "./journal-du-jour";

// A deck's subject is its own, else its chapter's.
function matiereDuDeck(deck: DeckRow | undefined, chapitres: ReadonlyMap<string, ChapterRow>): string | null {
  if (!deck) return null;
  if (deck.subject_id) return deck.subject_id;
  if (!deck.chapter_id) return null;
  return chapitres.get(deck.chapter_id)?.subject_id ?? null;
}

// Start of the subject's next exam that is not over yet, in ms.
function prochainExamen(
  donnees: Pick<DonneesCartes, "calendar_events">,
  matiere: string,
  maintenantMs: number,
): number | null {
  let premier: number | null = null;
  for (const evenement of donnees.calendar_events) {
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
  donnees: Pick<DonneesCartes, "decks" | "chapters" | "notes" | "cards" | "review_logs" | "calendar_events">,
  deckId: string,
  maintenant: Date,
): number | null {
  const chapitres = parId(donnees.chapters);
  const matiere = matiereDuDeck(trouverVivante(donnees.decks, deckId), chapitres);
  if (!matiere) return null;
  const maintenantMs = maintenant.getTime();
  const examen = prochainExamen(donnees, matiere, maintenantMs);
  if (examen === null) return null;
  const joursRestants = Math.max(1, Math.ceil((examen - maintenantMs) / UN_JOUR_MS));

  const decks = new Set(
    donnees.decks.filter((d) => estVivante(d) && matiereDuDeck(d, chapitres) === matiere).map((d) => d.id),
  );
  const notes = parId(donnees.notes, (n) => estVivante(n) && !!n.deck_id && decks.has(n.deck_id));
  const cartesDeLaMatiere = parId(donnees.cards, (c) => estVivante(c) && !!c.note_id && notes.has(c.note_id));
  let nouvelles = 0;
  for (const carte of cartesDeLaMatiere.values()) if (carte.state === "new") nouvelles++;
  const commenceesAujourdhui = journauxDuJour(donnees, maintenant).filter(
    (log) => log.state_before === "new" && !!log.card_id && cartesDeLaMatiere.has(log.card_id),
  ).length;
  return Math.max(0, Math.ceil(nouvelles / joursRestants) - commenceesAujourdhui);
}
