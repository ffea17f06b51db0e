// What a sitting starts from: the ready questions of a series in order with
// its settings, or a replay of missed questions with feedback at the end,
// no timer and the EDN preset when the replayed series used it.

import { traduire } from "../src/lib/i18n/traduire";
import { BAREME_CLASSIQUE, BAREME_EDN, estEdn, type Bareme } from "./bareme";
import type { EnTeteDeCopie } from "./archivage";
import type { Question, Retour, Serie } from "./lignes";
import { estPrete, formatDe } from "./options";
import type { QuestionRejouee } from "./ratees";
import type { QuestionDeSeance } from "./seance";

export interface Rejeu {
  titre: string;
  subjectId: string | null;
  chapterId: string | null;
  edn: boolean;
  questions: QuestionRejouee[];
}

export interface Preparation {
  questions: QuestionDeSeance[];
  reglages: { bareme: Bareme; feedback: Retour; timerSec: number };
  tete: EnTeteDeCopie;
}

export function preparerSerie(serie: Serie, questions: readonly Question[]): Preparation {
  return {
    questions: [...questions]
      .sort((a, b) => a.position - b.position)
      .filter(estPrete)
      .map((q) => ({
        questionId: q.id,
        noteId: null,
        enonce: q.enonce,
        options: q.options,
        explication: q.explication,
        format: formatDe(q.options, q.qrp),
      })),
    reglages: {
      bareme: serie.bareme ?? { ...BAREME_CLASSIQUE },
      feedback: serie.feedback,
      timerSec: serie.timerSec,
    },
    tete: {
      serieId: serie.id,
      subjectId: serie.subjectId,
      chapterId: serie.chapterId,
      mode: "serie",
      titre: serie.titre,
    },
  };
}

export function preparerRejeu(rejeu: Rejeu): Preparation {
  return {
    questions: rejeu.questions.map((q) => ({
      questionId: q.questionId,
      noteId: q.noteId,
      enonce: q.enonce,
      options: q.options,
      explication: "",
      format: q.format,
    })),
    reglages: { bareme: { ...(rejeu.edn ? BAREME_EDN : BAREME_CLASSIQUE) }, feedback: "end", timerSec: 0 },
    tete: {
      serieId: null,
      subjectId: rejeu.subjectId,
      chapterId: rejeu.chapterId,
      mode: "tirage",
      titre: rejeu.titre,
    },
  };
}

// A replay of this sitting's wrong or skipped answers, titled after it.
export function rejeuDesRatees(
  tete: EnTeteDeCopie,
  bareme: Bareme,
  questions: readonly QuestionDeSeance[],
  reponses: readonly { correct: boolean }[],
): Rejeu {
  return {
    titre: traduire("Rattrapage — {titre}", { titre: tete.titre }),
    subjectId: tete.subjectId,
    chapterId: tete.chapterId,
    edn: estEdn(bareme),
    questions: reponses.flatMap((r, i) => {
      const q = questions[i];
      if (r.correct || !q) return [];
      return [
        {
          questionId: q.questionId,
          noteId: q.noteId,
          enonce: q.enonce,
          options: q.options,
          format: q.format,
          qrp: q.format === "qrp",
        },
      ];
    }),
  };
}
