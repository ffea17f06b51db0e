// Cards that may be studied: live, not suspended, of a live note in the
// scope, due unless cramming, and in the chosen bands.

import { cartesDeLaPortee, type Portee } from "../cartes-index";
import { difficultyBand, estDue, type Tranche } from "../tranches";
import { instant } from "../temps";
import type { CardRow, DonneesCartes, NoteRow } from "../lignes";

export interface Candidat {
  carte: CardRow;
  note: NoteRow;
  // Due time in ms; a card without a readable due sorts first.
  dueMs: number;
}

export function dueMs(carte: CardRow): number {
  const due = instant(carte.due);
  return Number.isNaN(due) ? Number.NEGATIVE_INFINITY : due;
}

export function candidats(
  donnees: Pick<DonneesCartes, "decks" | "notes" | "cards">,
  portee: Portee,
  options: { cram: boolean; tranches: Set<Tranche> | null },
  maintenant: Date,
): Candidat[] {
  const maintenantMs = maintenant.getTime();
  const resultat: Candidat[] = [];
  for (const { carte, note } of cartesDeLaPortee(donnees, portee)) {
    if (carte.suspended === true) continue;
    if (!options.cram && !estDue(carte, maintenantMs)) continue;
    if (options.tranches && !options.tranches.has(difficultyBand(carte))) continue;
    resultat.push({ carte, note, dueMs: dueMs(carte) });
  }
  return resultat;
}

export function parEcheance(a: Candidat, b: Candidat): number {
  if (a.dueMs === b.dueMs) return 0;
  return a.dueMs < b.dueMs ? -1 : 1;
}
