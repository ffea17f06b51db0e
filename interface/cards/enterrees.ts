// Notes set aside until tomorrow: the meta entry "enterrees", {jour, noteIds}.
// An entry of another day reads as empty.

import { jourLocal } from "./temps";
import type { Ecriture } from "./lignes";

export const CLE_ENTERREES = "enterrees";

export interface Enterrees {
  jour: string;
  noteIds: string[];
}

export function notesEnterrees(valeur: unknown, maintenant: Date): Set<string> {
  if (!valeur || typeof valeur !== "object") return new Set();
  const { jour, noteIds } = valeur as Partial<Enterrees>;
  if (jour !== jourLocal(maintenant) || !Array.isArray(noteIds)) return new Set();
  return new Set(noteIds.filter((id): id is string => typeof id === "string"));
}

function ecrire(notes: Set<string>, maintenant: Date): Ecriture {
  const valeur: Enterrees = { jour: jourLocal(maintenant), noteIds: [...notes] };
  return { kind: "meta", key: CLE_ENTERREES, value: valeur };
}

export function buryNoteEcritures(valeur: unknown, noteId: string, maintenant: Date): Ecriture[] {
  const notes = notesEnterrees(valeur, maintenant);
  notes.add(noteId);
  return [ecrire(notes, maintenant)];
}

export function unburyNoteEcritures(valeur: unknown, noteId: string, maintenant: Date): Ecriture[] {
  const notes = notesEnterrees(valeur, maintenant);
  notes.delete(noteId);
  return [ecrire(notes, maintenant)];
}
