// A finished sitting as the rows that keep it: one attempt, one answer per
// question reached, each answer with its own copy of the question so that
// editing the series later leaves the copy as it was.

import { scoreMaximum } from "./notation";
import type { EtatDeSeance } from "./seance";

export const ENONCE_COPIE_MAX = 8000;
export const OPTION_COPIE_MAX = 2000;

export interface EnTeteDeCopie {
  serieId: string | null;
  subjectId: string | null;
  chapterId: string | null;
  mode: "serie" | "tirage";
  titre: string;
}

export interface LignesDeCopie {
  tentative: Record<string, unknown>;
  reponses: Record<string, unknown>[];
}

export function lignesDeCopie(etat: EtatDeSeance, tete: EnTeteDeCopie, maintenant: number): LignesDeCopie {
  const reponses = etat.reponses;
  const tentative = {
    series_id: tete.serieId,
    subject_id: tete.subjectId,
    chapter_id: tete.chapterId,
    mode: tete.mode,
    title: tete.titre,
    started_at: new Date(etat.debut).toISOString(),
    finished_at: new Date(maintenant).toISOString(),
    score: reponses.reduce((s, r) => s + r.delta, 0),
    max_score: scoreMaximum(etat.bareme, reponses.length),
    correct_count: reponses.filter((r) => r.correct).length,
    question_count: reponses.length,
    duration_ms: Math.max(0, maintenant - etat.debut),
  };
  return {
    tentative,
    reponses: reponses.map((r, position) => {
      const q = etat.questions[position]!;
      return {
        question_id: q.questionId,
        note_id: q.noteId,
        position,
        prompt: q.enonce.slice(0, ENONCE_COPIE_MAX),
        options: q.options.map((o) => ({ ...o, text: o.text.slice(0, OPTION_COPIE_MAX) })),
        selected: [...r.cochees],
        is_correct: r.correct,
        points: r.delta,
        duration_ms: r.dureeMs,
      };
    }),
  };
}
