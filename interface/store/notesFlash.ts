// Flashcard notes and the cards they produce.

import { templateIndexesFor, type ChampsNote } from "../cards/notes/indicesDeModeles";
import type { Row, Valeur } from "./catalogue";
import { enMasse, removeRow, vivante, vivantes, writeRow } from "./ecriture";
import { isoMaintenant, nouvelId } from "./identifiants";
import { localDB } from "./localDB";
import { enregistrerSuppression } from "./suppressions";

// The rule gives no card for an unknown type; such a note still gets one.
function indicesDeCartes(type: string, champs: ChampsNote): number[] {
  const indices = templateIndexesFor(type, champs);
  return indices.length > 0 ? indices : [0];
}

function nouvelleCarte(noteId: string, templateIndex: number): Promise<Row> {
  return writeRow("cards", nouvelId(), {
    note_id: noteId,
    template_index: templateIndex,
    state: "new",
    due: isoMaintenant(),
    stability: null,
    difficulty: null,
    elapsed_days: 0,
    scheduled_days: 0,
    reps: 0,
    lapses: 0,
    last_review: null,
    is_leech: false,
    suspended: false,
  });
}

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
  const indices = indicesDeCartes(type, fields);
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
    if (!existait) for (const indice of indices) await nouvelleCarte(noteId, indice);
  });
  return indices.length;
}

function indiceDe(valeur: Valeur | undefined): number {
  return typeof valeur === "number" && Number.isFinite(valeur) ? valeur : 0;
}

export async function updateFlashNoteFields(noteId: string, fields: ChampsNote): Promise<void> {
  const note = vivante("notes", noteId);
  if (!note) throw new Error("Note introuvable.");
  const voulus = new Set(indicesDeCartes(String(note.type ?? ""), fields));
  const parIndice = new Map<number, Row>();
  for (const carte of vivantes("cards"))
    if (String(carte.note_id) === noteId) parIndice.set(indiceDe(carte.template_index), carte);
  await enMasse(async () => {
    await writeRow("notes", noteId, { fields: fields as Valeur });
    for (const indice of voulus) if (!parIndice.has(indice)) await nouvelleCarte(noteId, indice);
    for (const [indice, carte] of parIndice) if (!voulus.has(indice)) await removeRow("cards", carte.id);
  });
}

export async function removeFlashNote(noteId: string): Promise<void> {
  const note = localDB.getSync("notes", noteId);
  const deck = note?.deck_id;
  await enMasse(async () => {
    enregistrerSuppression(noteId, "notes", deck === null || deck === undefined ? null : String(deck));
    await removeRow("notes", noteId);
    for (const carte of localDB.getAllSync("cards"))
      if (String(carte.note_id) === noteId) await removeRow("cards", carte.id);
  });
}
