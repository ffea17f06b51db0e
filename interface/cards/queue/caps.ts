// Daily caps: what is left of today's new-card and review allowances, and the
// report of what the caps and sibling burying held back.

import { filtreDePortee, parcourirLaPortee, type Portee } from "../cartesIndex";
import { estDue } from "../tranches";
import { studySettingsFor, type StudySettings } from "../settings";
import { instantDe } from "../temps";
import { vivante, type DonneesCartes, type ReviewLogRow } from "../lignes";
import { journauxDuJour, notesNoteesAujourdhui } from "./journalDuJour";

export interface PlafondsRestants {
  nouvelles: number | null;
  revisions: number | null;
}

// Ratings of cards that were new count against the new-card cap; every other
// rating (learning steps included) against the review cap.
export function plafondsRestants(
  reglages: Pick<StudySettings, "nouvellesParJour" | "revisionsParJour">,
  journauxDeLaPortee: readonly ReviewLogRow[],
): PlafondsRestants {
  if (reglages.nouvellesParJour === null && reglages.revisionsParJour === null) {
    return { nouvelles: null, revisions: null };
  }
  let commencees = 0;
  let faites = 0;
  for (const log of journauxDeLaPortee) {
    if (log.state_before === "new") commencees++;
    else faites++;
  }
  return {
    nouvelles:
      reglages.nouvellesParJour === null ? null : Math.max(0, reglages.nouvellesParJour - commencees),
    revisions: reglages.revisionsParJour === null ? null : Math.max(0, reglages.revisionsParJour - faites),
  };
}

// Today's logs of the live cards of the scope.
export function journauxDeLaPortee(
  donnees: Pick<DonneesCartes, "decks" | "notes" | "cards" | "index">,
  portee: Portee,
  journaux: readonly ReviewLogRow[],
): ReviewLogRow[] {
  const dansLaPortee = filtreDePortee(donnees, portee);
  return journaux.filter((log) => {
    const note = vivante(donnees.notes, vivante(donnees.cards, log.card_id)?.note_id);
    return note !== undefined && dansLaPortee(note);
  });
}

export interface RapportPlafonds {
  atteint: boolean;
  nouvellesRetenues: number;
  revisionsRetenues: number;
  soeursEnterrees: number;
  reglages: StudySettings;
}

export function plafondsDuJour(
  donnees: Pick<DonneesCartes, "decks" | "notes" | "cards" | "review_logs" | "study_config" | "index">,
  deckId: string | null | undefined,
  maintenant: Date,
): RapportPlafonds {
  const reglages = studySettingsFor(donnees, deckId);
  const portee: Portee = { deckId };
  const present = instantDe(maintenant);
  let nouvelles = 0;
  let autres = 0;
  const duesParNote = new Map<string, number>();
  parcourirLaPortee(donnees, portee, (carte, note) => {
    if (carte.suspended === true || !estDue(carte, present)) return;
    if (carte.state === "new") nouvelles++;
    else autres++;
    duesParNote.set(note.id, (duesParNote.get(note.id) ?? 0) + 1);
  });
  const journaux = journauxDuJour(donnees, maintenant);
  const restants = plafondsRestants(reglages, journauxDeLaPortee(donnees, portee, journaux));
  const nouvellesRetenues = restants.nouvelles === null ? 0 : Math.max(0, nouvelles - restants.nouvelles);
  const revisionsRetenues = restants.revisions === null ? 0 : Math.max(0, autres - restants.revisions);

  let soeursEnterrees = 0;
  if (reglages.enterrerLesSoeurs) {
    const noteesAujourdhui = notesNoteesAujourdhui(journaux, donnees.cards);
    for (const [noteId, n] of duesParNote) soeursEnterrees += noteesAujourdhui.has(noteId) ? n : n - 1;
  }
  return {
    atteint: nouvellesRetenues + revisionsRetenues > 0,
    nouvellesRetenues,
    revisionsRetenues,
    soeursEnterrees,
    reglages,
  };
}
