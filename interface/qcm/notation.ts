// Scoring an answer on the series' scale, and the sitting's maximum.

import { estEdn, type Bareme } from "./bareme";
import type { FormatQcm, OptionQcm } from "./options";
import { pointsEdn } from "./pointsEdn";

export interface Notation {
  correct: boolean;
  delta: number;
}

export function noterReponse(
  bareme: Bareme,
  format: FormatQcm,
  options: readonly OptionQcm[],
  cochees: readonly number[],
): Notation {
  if (cochees.length === 0) return { correct: false, delta: estEdn(bareme) ? 0 : bareme.blank };
  if (estEdn(bareme)) {
    const { points } = pointsEdn(format, options, cochees);
    return { correct: points >= 1, delta: points };
  }
  if (format === "qcu") {
    const correct = cochees.length === 1 && options[cochees[0]!]?.correct === true;
    return { correct, delta: correct ? bareme.correct : bareme.wrong };
  }
  const cochee = new Set(cochees);
  const justesAttendues = options.filter((o) => o.correct).length;
  const justesCochees = options.filter((o, i) => o.correct && cochee.has(i)).length;
  const faussesCochees = options.filter((o, i) => !o.correct && cochee.has(i)).length;
  const correct = justesCochees === justesAttendues && faussesCochees === 0;
  if (bareme.qrm === "allOrNothing") return { correct, delta: correct ? bareme.correct : bareme.wrong };
  const partiel =
    (justesCochees / Math.max(1, justesAttendues)) * bareme.correct + faussesCochees * bareme.wrong;
  return { correct, delta: Math.max(bareme.wrong, partiel) };
}

// Only the questions reached count, skipped ones included: a sitting ended
// by the timer is scored on what the student saw.
export function scoreMaximum(bareme: Bareme, reponsesDonnees: number): number {
  return reponsesDonnees * bareme.correct;
}
