// What a subject card says about its cards and handouts: documents filed
// under the subject, and its cards by learning stage with those due today.

import type { Row } from "../store/catalogue";

export interface EtatDesCartes {
  polys: number;
  total: number;
  neuves: number;
  apprentissage: number;
  jeunes: number;
  mures: number;
  // Non-new cards due by the end of the local day.
  aRevoir: number;
}

export interface LignesDesMatieres {
  subjects: readonly Row[];
  chapters: readonly Row[];
  decks: readonly Row[];
  notes: readonly Row[];
  cards: readonly Row[];
  documents: readonly Row[];
}

// A card reaches "mature" from three weeks between reviews.
const JOURS_MURE = 21;

export const ETAT_VIDE: EtatDesCartes = Object.freeze({
  polys: 0,
  total: 0,
  neuves: 0,
  apprentissage: 0,
  jeunes: 0,
  mures: 0,
  aRevoir: 0,
});

const vivante = (ligne: Row) => ligne.deleted_at === null || ligne.deleted_at === undefined;
const reference = (valeur: unknown): string =>
  valeur === null || valeur === undefined ? "" : String(valeur);

// 23:59:59.999 of the local calendar day, whatever its length.
export function finDuJourLocal(maintenant: Date): number {
  return new Date(
    maintenant.getFullYear(),
    maintenant.getMonth(),
    maintenant.getDate(),
    23,
    59,
    59,
    999,
  ).getTime();
}

function parId(lignes: readonly Row[]): Map<string, Row> {
  return new Map(lignes.filter(vivante).map((ligne) => [ligne.id, ligne]));
}

export function etatsDesCartes(lignes: LignesDesMatieres, maintenant: Date): Map<string, EtatDesCartes> {
  const etats = new Map<string, EtatDesCartes>();
  for (const matiere of lignes.subjects.filter(vivante)) etats.set(matiere.id, { ...ETAT_VIDE });
  const chapitres = parId(lignes.chapters);
  const matiereDuChapitre = (id: unknown) => reference(chapitres.get(reference(id))?.subject_id);

  for (const document of lignes.documents.filter(vivante)) {
    const matieres = new Set([reference(document.subject_id), matiereDuChapitre(document.chapter_id)]);
    for (const id of matieres) {
      const etat = etats.get(id);
      if (etat) etat.polys += 1;
    }
  }

  const matiereDuDeck = new Map<string, string>();
  for (const deck of lignes.decks.filter(vivante)) {
    const propre = reference(deck.subject_id);
    matiereDuDeck.set(deck.id, propre !== "" ? propre : matiereDuChapitre(deck.chapter_id));
  }
  const deckDeLaNote = new Map<string, string>();
  for (const note of lignes.notes.filter(vivante)) deckDeLaNote.set(note.id, reference(note.deck_id));

  const fin = finDuJourLocal(maintenant);
  for (const carte of lignes.cards) {
    if (!vivante(carte) || carte.suspended === true) continue;
    const deck = deckDeLaNote.get(reference(carte.note_id));
    const etat = deck === undefined ? undefined : etats.get(matiereDuDeck.get(deck) ?? "");
    if (!etat) continue;
    etat.total += 1;
    const stade = reference(carte.state);
    if (stade === "new") {
      // A new card waits to be introduced; it is never "due".
      etat.neuves += 1;
      continue;
    }
    if (stade === "learning" || stade === "relearning") etat.apprentissage += 1;
    else if (Number(carte.scheduled_days ?? 0) >= JOURS_MURE) etat.mures += 1;
    else etat.jeunes += 1;
    const due = typeof carte.due === "string" ? Date.parse(carte.due) : Number.NaN;
    if (due <= fin) etat.aRevoir += 1;
  }
  return etats;
}
