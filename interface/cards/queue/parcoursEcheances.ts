// The queue of every deck, read in due order from the store's index: cards
// are visited earliest first and the walk stops as soon as both lists are
// full, so a large vault costs about what the queue holds rather than what
// the vault holds. Same rules as candidates + burying + the first-due cut.

import { estVivante, vivante, type CardRow, type DonneesCartes } from "../lignes";
import { difficultyBand, type Tranche } from "../tranches";
import type { Instant } from "../temps";
import type { Candidat } from "./candidates";

export interface Parcours {
  cram: boolean;
  tranches: Set<Tranche> | null;
  present: Instant;
  enterrees: ReadonlySet<string>;
  noteesAujourdhui: ReadonlySet<string>;
  // One card per note, the one due first.
  uneParNote: boolean;
}

export function premiersDusDeTousLesDecks(
  donnees: Pick<DonneesCartes, "decks" | "notes">,
  ordre: Iterable<{ cle: string; ligne: CardRow }>,
  parcours: Parcours,
  nbRevisions: number,
  nbNouvelles: number,
): { revisions: Candidat[]; nouvelles: Candidat[] } {
  const revisions: Candidat[] = [];
  const nouvelles: Candidat[] = [];
  const representees = new Set<string>();
  for (const { cle, ligne: carte } of ordre) {
    if (revisions.length >= nbRevisions && nouvelles.length >= nbNouvelles) break;
    // Keys are canonical ISO text ("" for none, which counts as due).
    if (!parcours.cram && cle > parcours.present.iso) break;
    if (!estVivante(carte) || carte.suspended === true) continue;
    if (parcours.tranches && !parcours.tranches.has(difficultyBand(carte))) continue;
    const note = vivante(donnees.notes, carte.note_id);
    if (!note || !vivante(donnees.decks, note.deck_id)) continue;
    if (parcours.enterrees.has(note.id)) continue;
    if (parcours.uneParNote) {
      // The note is represented by this card even when its list is full.
      if (parcours.noteesAujourdhui.has(note.id) || representees.has(note.id)) continue;
      representees.add(note.id);
    }
    if (carte.state === "new") {
      if (nouvelles.length < nbNouvelles) nouvelles.push({ carte, note, cle });
    } else if (revisions.length < nbRevisions) {
      revisions.push({ carte, note, cle });
    }
  }
  return { revisions, nouvelles };
}
