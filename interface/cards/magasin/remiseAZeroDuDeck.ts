// A deck received from a classmate carries their due dates: every card of
// the deck goes back to new and its review history is deleted.

import { enMasse, removeRow, vivantes, writeRow } from "../../store/ecriture";
import { localDB } from "../../store/localDB";
import { etatNeuf } from "../notes/cartes";
import type { Valeur } from "../../store/catalogue";

const texte = (v: unknown) => (v === null || v === undefined ? null : String(v));

export async function resetDeckProgress(deckId: string): Promise<void> {
  const notes = new Set(
    vivantes("notes")
      .filter((note) => texte(note.deck_id) === deckId)
      .map((note) => note.id),
  );
  const cartes = vivantes("cards").filter((carte) => notes.has(texte(carte.note_id) ?? ""));
  const ids = new Set(cartes.map((carte) => carte.id));
  const neuve = etatNeuf(new Date()) as Record<string, Valeur>;
  await enMasse(async () => {
    for (const carte of cartes) await writeRow("cards", carte.id, neuve);
    for (const log of localDB.getAllSync("review_logs"))
      if (ids.has(texte(log.card_id) ?? "")) await removeRow("review_logs", log.id);
  });
}
