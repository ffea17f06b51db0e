// Notes set aside until tomorrow, kept in the meta entry "enterrees" of this
// window's store. The entry is changed on its key's queue, so two quick
// gestures never lose one another.

import { localDB, modifierMeta, notifierChangement } from "../../store/localDB";
import type { Valeur } from "../../store/catalogue";
import { buryNoteEcritures, CLE_ENTERREES, notesEnterrees, unburyNoteEcritures } from "../enterrees";
import type { Ecriture } from "../lignes";

async function modifier(calculer: (actuelle: unknown, maintenant: Date) => Ecriture[]): Promise<void> {
  await modifierMeta(CLE_ENTERREES, (actuelle) => {
    const [ecriture] = calculer(actuelle, new Date());
    return ecriture?.kind === "meta" ? (ecriture.value as Valeur) : actuelle;
  });
  notifierChangement();
}

export function buryNoteForToday(noteId: string): Promise<void> {
  return modifier((actuelle, maintenant) => buryNoteEcritures(actuelle, noteId, maintenant));
}

export function unburyNote(noteId: string): Promise<void> {
  return modifier((actuelle, maintenant) => unburyNoteEcritures(actuelle, noteId, maintenant));
}

// The "enterrees" value as stored (read as of today by the queue).
export function lireEnterrees(): Promise<unknown> {
  return localDB.getMeta(CLE_ENTERREES);
}

export async function notesEnterreesAujourdhui(): Promise<Set<string>> {
  return notesEnterrees(await lireEnterrees(), new Date());
}
