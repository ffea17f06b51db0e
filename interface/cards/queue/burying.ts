// Burying: notes set aside for today, and siblings of a note already studied.

import type { Candidat } from "./candidates";
import { parEcheance } from "./candidates";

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
  // else the one due first.
  const vues = new Set<string>();
  return restants
    .filter((c) => !options.noteesAujourdhui.has(c.note.id))
    .sort(parEcheance)
    .filter((c) => {
      if (vues.has(c.note.id)) return false;
      vues.add(c.note.id);
      return true;
    });
}
