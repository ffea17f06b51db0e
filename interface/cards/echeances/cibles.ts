// Which decks a deadline concerns: one deck, the decks of a chapter or a
// subject, or those of an exam's subject. Only live decks count.

import { vivante, vivantes, type DonneesCartes, type LigneBase, type Table } from "../lignes";
import type { PorteeEcheance } from "./entrees";

export interface DocumentRow extends LigneBase {
  chapter_id?: string | null;
}

export type DonneesCibles = Pick<DonneesCartes, "decks" | "notes" | "chapters" | "calendar_events"> & {
  documents: Table<DocumentRow>;
};

// Decks filed under the chapters, and decks holding a live note made from a
// live document of those chapters.
function decksDesChapitres(
  donnees: DonneesCibles,
  chapitres: ReadonlySet<string>,
  trouves: Set<string>,
): void {
  if (chapitres.size === 0) return;
  for (const deck of vivantes(donnees.decks)) {
    if (deck.chapter_id && chapitres.has(deck.chapter_id)) trouves.add(deck.id);
  }
  const documents = new Set<string>();
  for (const document of vivantes(donnees.documents)) {
    if (document.chapter_id && chapitres.has(document.chapter_id)) documents.add(document.id);
  }
  if (documents.size === 0) return;
  for (const note of vivantes(donnees.notes)) {
    if (!note.source_document_id || !documents.has(note.source_document_id)) continue;
    if (vivante(donnees.decks, note.deck_id)) trouves.add(note.deck_id as string);
  }
}

function decksDeLaMatiere(donnees: DonneesCibles, matiere: string, trouves: Set<string>): void {
  const chapitres = new Set<string>();
  for (const chapitre of vivantes(donnees.chapters)) {
    if (chapitre.subject_id === matiere) chapitres.add(chapitre.id);
  }
  decksDesChapitres(donnees, chapitres, trouves);
  for (const deck of vivantes(donnees.decks)) {
    if (deck.subject_id === matiere) trouves.add(deck.id);
  }
}

export function decksOfTarget(donnees: DonneesCibles, portee: PorteeEcheance, cible: string): string[] {
  const trouves = new Set<string>();
  switch (portee) {
    case "deck":
      if (vivante(donnees.decks, cible)) trouves.add(cible);
      break;
    case "chapitre":
      decksDesChapitres(donnees, new Set([cible]), trouves);
      break;
    case "matiere":
      decksDeLaMatiere(donnees, cible, trouves);
      break;
    case "examen": {
      const matiere = vivante(donnees.calendar_events, cible)?.subject_id;
      if (typeof matiere === "string" && matiere !== "") decksDeLaMatiere(donnees, matiere, trouves);
      break;
    }
  }
  return [...trouves].sort();
}
