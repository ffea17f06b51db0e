// The mark of a self-test: out of 20 with one decimal, the percentage, and
// a word for it.

import { aTraduire } from "../../src/lib/i18n/traduire";

export const MENTIONS = {
  vide: aTraduire("séance vide"),
  excellent: aTraduire("excellent"),
  solide: aTraduire("solide"),
  correct: aTraduire("correct"),
  moyenne: aTraduire("juste la moyenne"),
  reprendre: aTraduire("à reprendre"),
} as const;

export type Mention = (typeof MENTIONS)[keyof typeof MENTIONS];

export interface NoteAutoTest {
  sur20: number;
  pourcent: number;
  mention: Mention;
}

// Thresholds on the rounded percentage, highest first.
const SEUILS: readonly [number, Mention][] = [
  [90, MENTIONS.excellent],
  [75, MENTIONS.solide],
  [60, MENTIONS.correct],
  [50, MENTIONS.moyenne],
];

export function selfTestGrade(justes: number, total: number): NoteAutoTest {
  if (!(total > 0)) return { sur20: 0, pourcent: 0, mention: MENTIONS.vide };
  const pourcent = Math.round((100 * justes) / total);
  const sur20 = Math.round((200 * justes) / total) / 10;
  const mention = SEUILS.find(([seuil]) => pourcent >= seuil)?.[1] ?? MENTIONS.reprendre;
  return { sur20, pourcent, mention };
}
