// The card side of note writes: the cards a new note gets, and the cards to
// add or delete when a note's fields change. Cards that keep their index keep
// their whole scheduling state, even when the hole they stand for changed.

import { estVivante, nouvelId, type CardRow, type Ecriture } from "../lignes";
import { templateIndexesFor } from "./templates";

// The scheduling state of a card that was never studied, due now.
export function etatNeuf(maintenant: Date): Record<string, unknown> {
  return {
    state: "new",
    due: maintenant.toISOString(),
    stability: null,
    difficulty: null,
    elapsed_days: 0,
    scheduled_days: 0,
    reps: 0,
    lapses: 0,
    last_review: null,
    is_leech: false,
    suspended: false,
  };
}

export function nouvelleCarte(
  noteId: string,
  templateIndex: number,
  maintenant: Date,
): Record<string, unknown> {
  return { note_id: noteId, template_index: templateIndex, ...etatNeuf(maintenant) };
}

function ecritureCarte(noteId: string, templateIndex: number, maintenant: Date): Ecriture {
  return {
    kind: "put",
    table: "cards",
    id: nouvelId(),
    patch: nouvelleCarte(noteId, templateIndex, maintenant),
  };
}

// A note that did not exist yet: one new card per template index, or a single
// card of index 0 when the type yields none.
export function cartesDeLaNouvelleNote(
  noteId: string,
  type: unknown,
  fields: unknown,
  maintenant: Date,
): Ecriture[] {
  const indexes = templateIndexesFor(type, fields);
  return (indexes.length > 0 ? indexes : [0]).map((index) => ecritureCarte(noteId, index, maintenant));
}

function indexDeCarte(carte: CardRow): number {
  const index = carte.template_index;
  return typeof index === "number" && Number.isFinite(index) ? index : 0;
}

// After a note's fields changed: create the missing indexes, delete the cards
// whose index is no longer produced. With two cards on one index, the later
// one in the table stands for it.
export function cartesAccordees(
  noteId: string,
  type: unknown,
  fields: unknown,
  cartes: Iterable<CardRow>,
  maintenant: Date,
): Ecriture[] {
  const voulus = new Set(templateIndexesFor(type, fields));
  const parIndex = new Map<number, CardRow>();
  for (const carte of cartes) {
    if (carte.note_id === noteId && estVivante(carte)) parIndex.set(indexDeCarte(carte), carte);
  }
  const ecritures: Ecriture[] = [];
  for (const index of voulus) {
    if (!parIndex.has(index)) ecritures.push(ecritureCarte(noteId, index, maintenant));
  }
  for (const [index, carte] of parIndex) {
    if (!voulus.has(index)) ecritures.push({ kind: "delete", table: "cards", id: carte.id });
  }
  return ecritures;
}
