// The shared rhythm over this window's store: the default J sequence (the
// "defaut" row of `j_reglages`), the general study settings, and the
// changes that move both together.

import { saveStudySettingsEcritures } from "../cards/settings";
import { donneesDuMagasin } from "../cards/magasin/donnees";
import { studySettingsFor } from "../cards/magasin/reglages";
import { appliquerEcritures } from "../store/appliquerEcritures";
import { vivantes } from "../store/ecriture";
import { etatDuRythme, retentionForSequence, sequenceForRetention, type EtatRythme } from "./rythmeCommun";
import { ecritureSequenceParDefaut, sequenceParDefaut } from "./reglagesJ";
import { projeterLePlan } from "./j/methodeDesJ";
import type { Sequence } from "./sequencesJ";

export { sequenceParDefaut };

export function rhythmState(): EtatRythme {
  const decksAPart = vivantes("study_config").filter(
    (l) => l.deck_id !== null && l.deck_id !== undefined,
  ).length;
  const coursTouches = vivantes("j_suivis").filter(
    (l) => l.sequence === null || l.sequence === undefined,
  ).length;
  return etatDuRythme(sequenceParDefaut(), studySettingsFor(null).exigence, decksAPart, coursTouches);
}

// One bulk write: the general retention and the default sequence; then the plan.
async function ecrireLeRythme(exigence: number, sequence: Sequence): Promise<void> {
  await appliquerEcritures([
    ...saveStudySettingsEcritures(donneesDuMagasin(), null, { exigence }),
    ecritureSequenceParDefaut(sequence),
  ]);
  // Every coming J moves with the new sequence.
  await projeterLePlan();
}

export function cardsFollowCourses(sequence: Sequence): Promise<void> {
  return ecrireLeRythme(retentionForSequence(sequence), sequence);
}

export function coursesFollowCards(retention: number): Promise<void> {
  return ecrireLeRythme(retention, sequenceForRetention(retention));
}
