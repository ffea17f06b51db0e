// Where the student falls: per (chapter, subject) of the copies, the
// questions asked and the right answers, lowest success first.

import type { Tentative } from "./lignes";

export interface PointFaible {
  chapterId: string | null;
  subjectId: string | null;
  posees: number;
  justes: number;
}

export function pointsFaibles(tentatives: Iterable<Tentative>): PointFaible[] {
  const parPlace = new Map<string, PointFaible>();
  for (const t of tentatives) {
    if (t.questions < 1) continue;
    const cle = `${t.chapterId ?? ""}|${t.subjectId ?? ""}`;
    let point = parPlace.get(cle);
    if (!point) {
      point = { chapterId: t.chapterId, subjectId: t.subjectId, posees: 0, justes: 0 };
      parPlace.set(cle, point);
    }
    point.posees += t.questions;
    point.justes += t.justes;
  }
  return [...parPlace.values()].sort((a, b) => a.justes / a.posees - b.justes / b.posees);
}

// "À refaire": the last copy scored below 50 %.
export function aRefaire(derniere: Tentative | undefined): boolean {
  if (!derniere) return false;
  const pct = derniere.questions > 0 ? Math.round((derniere.justes / derniere.questions) * 100) : 0;
  return pct < 50;
}
