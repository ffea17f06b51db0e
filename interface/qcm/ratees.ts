// The questions a replay asks again: the wrong or skipped answers of one
// copy, or of every copy of a series (newest first), each prompt once.

import { formatDe, type FormatQcm, type OptionQcm } from "./options";
import type { Reponse } from "./lignes";

export interface QuestionRejouee {
  questionId: string | null;
  noteId: string | null;
  enonce: string;
  options: OptionQcm[];
  format: FormatQcm;
  qrp: boolean;
}

// `qrpDe` tells whether the source question, when it still exists, asks
// for the announced number of answers.
export function questionsRatees(
  reponsesParCopie: readonly (readonly Reponse[])[],
  qrpDe: (questionId: string) => boolean | undefined,
): QuestionRejouee[] {
  const deja = new Set<string>();
  const rejouees: QuestionRejouee[] = [];
  for (const reponses of reponsesParCopie)
    for (const reponse of [...reponses].sort((a, b) => a.position - b.position)) {
      if (reponse.juste) continue;
      const cle = reponse.enonce.trim();
      if (cle === "" || deja.has(cle)) continue;
      if (reponse.options.length < 2 || !reponse.options.some((o) => o.correct)) continue;
      deja.add(cle);
      const qrp = (reponse.questionId !== null && qrpDe(reponse.questionId)) === true;
      rejouees.push({
        questionId: reponse.questionId,
        noteId: reponse.noteId,
        enonce: reponse.enonce,
        options: reponse.options.map((o) => ({ ...o })),
        format: formatDe(reponse.options, qrp),
        qrp,
      });
    }
  return rejouees;
}
