// The single settings row of the méthode des J: the default sequence of
// every followed course without one of its own.

import type { Ecriture } from "../store/appliquerEcritures";
import { vivante } from "../store/ecriture";
import { normaliserSequence, type Sequence } from "./sequencesJ";

const REGLAGES_J = "defaut";

export function sequenceParDefaut(): number[] {
  const ligne = vivante("j_reglages", REGLAGES_J);
  return ligne ? normaliserSequence(ligne.sequence) : normaliserSequence(null);
}

export function ecritureSequenceParDefaut(sequence: Sequence): Ecriture {
  return {
    kind: "put",
    table: "j_reglages",
    id: REGLAGES_J,
    patch: { sequence: normaliserSequence([...sequence]) },
  };
}
