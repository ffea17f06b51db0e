// Flashcard notes and the cards they produce.

import { cartesAccordees, cartesDeLaNouvelleNote } from "../notes/cartes";
import { appliquerEcritures } from "../../store/appliquerEcritures";
import { cartesDeLaNote } from "./donnees";
import type { Valeur } from "../../store/catalogue";
import { enMasse, removeRow, vivante, writeRow } from "../../store/ecriture";
import { localDB } from "../../store/localDB";
import { enregistrerSuppression } from "../../store/suppressions";

// The cards module holds the one rule deriving a note's cards; this module
// only writes what it decides, with the note, as one bulk write.

export type ChampsNote = Record<string, Valeur | undefined>;

export function champsDe(valeur: Valeur | undefined): ChampsNote {
  return typeof valeur === "object" && valeur !== null && !Array.isArray(valeur) ? valeur : {};
}

// Answers the number of cards the note's type and fields call for.
export async function upsertFlashNote(
  noteId: string,
  deckId: string,
  type: string,
  fields: ChampsNote,
  sourceDocumentId?: string | null,
): Promise<number> {
  if (!vivante("decks", deckId))
    throw new Error("Ce deck n'existe plus. Choisis un autre deck avant d'enregistrer.");
  const existait = localDB.getSync("notes", noteId) !== undefined;
  const cartes = cartesDeLaNouvelleNote(noteId, type, fields, new Date());
  await enMasse(async () => {
    await writeRow("notes", noteId, {
      deck_id: deckId,
      type,
      fields: fields as Valeur,
      source_document_id: sourceDocumentId ?? null,
      source_chunk_id: null,
      notion_id: null,
      ai_generated: false,
    });
    if (!existait) await appliquerEcritures(cartes);
  });
  return cartes.length;
}

export async function updateFlashNoteFields(noteId: string, fields: ChampsNote): Promise<void> {
  const note = vivante("notes", noteId);
  if (!note) throw new Error("Note introuvable.");
  const cartes = cartesAccordees(noteId, note.type, fields, cartesDeLaNote(noteId), new Date());
  await enMasse(async () => {
    await writeRow("notes", noteId, { fields: fields as Valeur });
    await appliquerEcritures(cartes);
  });
}

export async function removeFlashNote(noteId: string): Promise<void> {
  const note = localDB.getSync("notes", noteId);
  const deck = note?.deck_id;
  await enMasse(async () => {
    enregistrerSuppression(noteId, "notes", deck === null || deck === undefined ? null : String(deck));
    await removeRow("notes", noteId);
    for (const carte of cartesDeLaNote(noteId)) await removeRow("cards", carte.id);
  });
}
