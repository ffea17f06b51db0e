// Daily caps: what is left of today's new-card and review allowances, and the
// report of what the caps and sibling burying held back.

import { cartesDeLaPortee, parId, type Portee } from "../cartes-index";
import { estDue } from "../tranches";
import { studySettingsFor, type StudySettings } from "../settings";
import type { DonneesCartes, ReviewLogRow } from "../lignes";
import { journauxDuJour, notesNoteesAujourdhui } from "./journal-du-jour";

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

export function journauxDuJourDeLaPortee(
  donnees: Pick<DonneesCartes, "decks" | "notes" | "cards" | "review_logs">,
  portee: Portee,
  maintenant: Date,
): ReviewLogRow[] {
  const cartes = new Set(cartesDeLaPortee(donnees, portee).map(({ carte }) => carte.id));
  return journauxDuJour(donnees, maintenant).filter((log) => !!log.card_id && cartes.has(log.card_id));
}

export interface RapportPlafonds {
  atteint: boolean;
  nouvellesRetenues: number;
  revisionsRetenues: number;
  soeursEnterrees: number;
  reglages: StudySettings;
}

export function plafondsDuJour(
  donnees: Pick<DonneesCartes, "decks" | "notes" | "cards" | "review_logs" | "study_config">,
  deckId: string | null | undefined,
  maintenant: Date,
): RapportPlafonds {
  const reglages = studySettingsFor(donnees, deckId);
  const portee: Portee = { deckId };
  const maintenantMs = maintenant.getTime();
  const dues = cartesDeLaPortee(donnees, portee).filter(
    ({ carte }) => carte.suspended !== true && estDue(carte, maintenantMs),
  );
  const nouvelles = dues.filter(({ carte }) => carte.state === "new").length;
  const autres = dues.length - nouvelles;
  const restants = plafondsRestants(reglages, journauxDuJourDeLaPortee(donnees, portee, maintenant));
  const nouvellesRetenues = restants.nouvelles === null ? 0 : Math.max(0, nouvelles - restants.nouvelles);
  const revisionsRetenues = restants.revisions === null ? 0 : Math.max(0, autres - restants.revisions);

  let soeursEnterrees = 0;
  if (reglages.enterrerLesSoeurs) {
    const noteesAujourdhui = notesNoteesAujourdhui(journauxDuJour(donnees, maintenant), parId(donnees.cards));
    const duesParNote = new Map<string, number>();
    for (const { note } of dues) duesParNote.set(note.id, (duesParNote.get(note.id) ?? 0) + 1);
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
