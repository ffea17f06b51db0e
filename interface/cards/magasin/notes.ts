// Flashcard notes for the screens: a deck's notes page by page, one note,
// its creation, edits, deletion, move, pause, and the duplicate check.

import type { Row, Valeur } from "../../store/catalogue";
import { vivante, vivantes } from "../../store/ecriture";
import { nouvelId } from "../../store/identifiants";
import { reattachNotes } from "../../library/invisibles";
import { removeFlashNote, updateFlashNoteFields, upsertFlashNote, type ChampsNote } from "./notesFlash";
import { suspendNoteLocal } from "./cartes";
import { OK, texteOuNul, type Ok } from "../../store/lectures";

export const NOTE_DISPARUE = "Cette carte n'existe plus.";

export interface ResumeNote {
  id: string;
  type: string;
  fields: Valeur;
  aiGenerated: boolean;
  createdAt: string | null;
  cardCount: number;
  suspendedCount: number;
  sourceDocumentId: string | null;
}

interface CartesDeNote {
  cartes: number;
  suspendues: number;
}

function cartesParNote(): Map<string, CartesDeNote> {
  const parNote = new Map<string, CartesDeNote>();
  for (const carte of vivantes("cards")) {
    const note = texteOuNul(carte.note_id) ?? "";
    const compte = parNote.get(note) ?? { cartes: 0, suspendues: 0 };
    compte.cartes += 1;
    if (carte.suspended === true) compte.suspendues += 1;
    parNote.set(note, compte);
  }
  return parNote;
}

function resume(note: Row, cartes: CartesDeNote | undefined): ResumeNote {
  return {
    id: note.id,
    type: typeof note.type === "string" ? note.type : "",
    fields: note.fields ?? {},
    aiGenerated: note.ai_generated === true,
    createdAt: texteOuNul(note.created_at),
    cardCount: cartes?.cartes ?? 0,
    suspendedCount: cartes?.suspendues ?? 0,
    sourceDocumentId: texteOuNul(note.source_document_id),
  };
}

export interface FiltreNotes {
  q?: string;
  onlySuspended?: boolean;
  offset?: number;
  limit?: number;
}

export async function listDeckNotes(
  deckId: string,
  { q, onlySuspended, offset, limit }: FiltreNotes = {},
): Promise<{ total: number; suspended: number; notes: ResumeNote[] }> {
  const cherche = (q ?? "").toLowerCase();
  const parNote = cartesParNote();
  let notes = vivantes("notes")
    .filter((note) => texteOuNul(note.deck_id) === String(deckId))
    .filter(
      (note) => cherche === "" || (JSON.stringify(note.fields ?? null) ?? "").toLowerCase().includes(cherche),
    )
    .map((note) => resume(note, parNote.get(note.id)));
  const suspended = notes.filter((note) => note.suspendedCount > 0).length;
  if (onlySuspended) notes = notes.filter((note) => note.suspendedCount > 0);
  // Newest first; notes without a creation time last.
  notes.sort((a, b) => {
    const [x, y] = [a.createdAt ?? "", b.createdAt ?? ""];
    return x < y ? 1 : x > y ? -1 : 0;
  });
  const debut = Math.max(0, Math.trunc(offset ?? 0));
  const page = limit === undefined ? notes.slice(debut) : notes.slice(debut, debut + Math.max(0, limit));
  return { total: notes.length, suspended, notes: page };
}

export async function getNote(id: string): Promise<{ note: ResumeNote }> {
  const note = vivante("notes", id);
  if (!note) throw new Error(NOTE_DISPARUE);
  return { note: resume(note, cartesParNote().get(note.id)) };
}

export async function createNote(
  deckId: string,
  type: string,
  fields: ChampsNote,
  sourceDocumentId: string | null = null,
): Promise<{ note: { id: string }; cards: number }> {
  const id = nouvelId();
  const cards = await upsertFlashNote(id, deckId, type, fields, sourceDocumentId);
  return { note: { id }, cards };
}

export async function updateNote(id: string, fields: ChampsNote): Promise<Ok> {
  await updateFlashNoteFields(id, fields);
  return OK;
}

export async function deleteNote(id: string): Promise<Ok> {
  await removeFlashNote(String(id));
  return OK;
}

export async function moveNotes(ids: readonly string[], deckId: string): Promise<{ moved: number }> {
  return { moved: await reattachNotes(ids, deckId) };
}

export async function setNoteSuspended(id: string, suspended: boolean): Promise<{ changed: number }> {
  return { changed: await suspendNoteLocal(String(id), suspended) };
}

// Markup and non-breaking spaces become spaces, spaces collapse, case goes.
function reduire(texte: string): string {
  return texte
    .replace(/<[^>]*>/g, " ")
    .replace(/&nbsp;|&#160;|&#x0*a0;/gi, " ")
    .replace(/\s+/g, " ")
    .trim()
    .toLowerCase();
}

function recto(note: Row): string {
  const champs = note.fields;
  if (typeof champs !== "object" || champs === null || Array.isArray(champs)) return "";
  if (typeof champs.front === "string" && champs.front !== "") return champs.front;
  return typeof champs.text === "string" ? champs.text : "";
}

export async function checkDuplicate(
  text: string,
  ignorer: string | null = null,
): Promise<{ duplicate: boolean }> {
  const cherche = reduire(text);
  if (cherche === "") return { duplicate: false };
  const duplicate = vivantes("notes").some((note) => note.id !== ignorer && reduire(recto(note)) === cherche);
  return { duplicate };
}
