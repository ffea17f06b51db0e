// A saved copy read back for the copy page: its answers as corrected
// questions, the explanations and the EDN flag taken from the series as it
// is now, when it still exists.

import { traduire } from "../src/lib/i18n/traduire";
import { estEdn } from "./bareme";
import type { QuestionCorrigee } from "./copie";
import type { Question, Reponse, Serie, Tentative } from "./lignes";
import { formatDe } from "./options";
import type { Rejeu } from "./preparation";
import { questionsRatees } from "./ratees";

export interface CopieRelue {
  questions: QuestionCorrigee[];
  edn: boolean;
  rejeu: Rejeu;
}

export function copieRelue(
  tentative: Tentative,
  reponses: readonly Reponse[],
  serie: Serie | undefined,
  questionDe: (id: string) => Question | undefined,
): CopieRelue {
  const edn = serie?.bareme ? estEdn(serie.bareme) : false;
  const questions = [...reponses]
    .sort((a, b) => a.position - b.position)
    .map((r) => {
      const source = r.questionId ? questionDe(r.questionId) : undefined;
      return {
        enonce: r.enonce,
        options: r.options,
        explication: source?.explication ?? "",
        format: formatDe(r.options, source?.qrp ?? false),
        reponse: { cochees: r.choisies, correct: r.juste, delta: r.points },
      };
    });
  return {
    questions,
    edn,
    rejeu: {
      titre: traduire("Rattrapage — {titre}", { titre: tentative.titre }),
      subjectId: tentative.subjectId,
      chapterId: tentative.chapterId,
      edn,
      questions: questionsRatees([reponses], (id) => questionDe(id)?.qrp),
    },
  };
}
