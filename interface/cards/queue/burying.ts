// Burying: notes set aside for today, and siblings of a note already studied.

import type { Candidat } from "./candidates";

export function enterrer(
  liste: readonly Candidat[],
  options: {
    enterrees: ReadonlySet<string>;
    noteesAujourdhui: ReadonlySet<string>;
    enterrerLesSoeurs: boolean;
  },
): Candidat[] {
  const restants = liste.filter((c) => !options.enterrees.has(c.note.id));
  if (!options.enterrerLesSoeurs) return restants;
  // One card per note and per day: none at all when the note was rated today,
  // else the one due first (the earlier one in the list on a tie).
  const premiere = new Map<string, Candidat>();
  for (const c of restants) {
    if (options.noteesAujourdhui.has(c.note.id)) continue;
    const deja = premiere.get(c.note.id);
    if (!deja || c.cle < deja.cle) premiere.set(c.note.id, c);
  }
  return restants.filter((c) => premiere.get(c.note.id) === c);
}

// How many of a note's due cards a normal session keeps for tomorrow, by the
// same rule as `enterrer`: all of them when the note is set aside for today or
// (one card per note and per day) was rated today, else all but one.
export function gardeesPourDemain(
  noteId: string,
  dues: number,
  options: {
    enterrees: ReadonlySet<string>;
    noteesAujourdhui: ReadonlySet<string>;
    enterrerLesSoeurs: boolean;
  },
): number {
  if (dues <= 0) return 0;
  if (options.enterrees.has(noteId)) return dues;
  if (!options.enterrerLesSoeurs) return 0;
  return options.noteesAujourdhui.has(noteId) ? dues : dues - 1;
}
