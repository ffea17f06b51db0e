// The shared rhythm over this window's store: the default J sequence (the
// "defaut" row of `j_reglages`), the general study settings, and the
// changes that move both together.

import type { Ecriture } from "../cards/lignes";
import { saveStudySettingsEcritures } from "../cards/settings";
import { donneesDuMagasin } from "../cards/magasin/donnees";
import { studySettingsFor } from "../cards/magasin/reglages";
import { appliquerEcritures } from "../store/appliquerEcritures";
import { vivante, vivantes } from "../store/ecriture";
import { etatDuRythme, retentionForSequence, sequenceForRetention, type EtatRythme } from "./rythmeCommun";
import { normaliserSequence, type Sequence } from "./sequencesJ";

const REGLAGES_J = "defaut";

export function sequenceParDefaut(): number[] {
  const ligne = vivante("j_reglages", REGLAGES_J);
  return ligne ? normaliserSequence(ligne.sequence) : normaliserSequence(null);
}

function ecritureSequence(sequence: Sequence): Ecriture {
  return {
    kind: "put",
    table: "j_reglages",
    id: REGLAGES_J,
    patch: { sequence: normaliserSequence(sequence) },
  };
}

export function rhythmState(): EtatRythme {
  const decksAPart = vivantes("study_config").filter(
    (l) => l.deck_id !== null && l.deck_id !== undefined,
  ).length;
  const coursTouches = vivantes("j_suivis").filter(
    (l) => l.sequence === null || l.sequence === undefined,
  ).length;
  return etatDuRythme(sequenceParDefaut(), studySettingsFor(null).exigence, decksAPart, coursTouches);
}

// One bulk write: the general retention and the default sequence.
async function ecrireLeRythme(exigence: number, sequence: Sequence): Promise<void> {
  await appliquerEcritures([
    ...saveStudySettingsEcritures(donneesDuMagasin(), null, { exigence }),
    ecritureSequence(sequence),
  ]);
}

export function cardsFollowCourses(sequence: Sequence): Promise<void> {
  return ecrireLeRythme(retentionForSequence(sequence), sequence);
}

export function coursesFollowCards(retention: number): Promise<void> {
  return ecrireLeRythme(retention, sequenceForRetention(retention));
}
