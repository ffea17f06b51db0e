// The rules a series and its questions are written by: lengths cut, titles
// trimmed, timers in whole seconds, statuses kept only where they mean
// something. The store-bound operations write what these give.

import type { Bareme } from "./bareme";
import { normaliserOption, OPTIONS_MAX, type OptionQcm } from "./options";
import { SANS_TITRE, type Retour } from "./lignes";

export const TITRE_MAX = 200;
export const ENONCE_MAX = 4000;
export const OPTION_MAX = 1000;
export const EXPLICATION_MAX = 4000;

export function titreDeSerie(titre: string | null | undefined): string {
  const coupe = (titre ?? "").trim().slice(0, TITRE_MAX);
  return coupe === "" ? SANS_TITRE : coupe;
}

export const minuteur = (secondes: number | null | undefined): number =>
  Math.max(0, Math.round(Number.isFinite(secondes) ? (secondes as number) : 0));

export interface ReglagesDeSerie {
  subjectId?: string | null;
  chapterId?: string | null;
  bareme?: Bareme | null;
  feedback?: Retour;
  timerSec?: number;
}

export interface ChangementDeSerie extends ReglagesDeSerie {
  titre?: string;
  position?: number;
}

// Only the fields given become columns.
export function colonnesDeSerie(changement: ChangementDeSerie): Record<string, unknown> {
  const colonnes: Record<string, unknown> = {};
  if (changement.titre !== undefined) colonnes.title = titreDeSerie(changement.titre);
  if (changement.subjectId !== undefined) colonnes.subject_id = changement.subjectId;
  if (changement.chapterId !== undefined) colonnes.chapter_id = changement.chapterId;
  if (changement.bareme !== undefined) colonnes.bareme = changement.bareme ? { ...changement.bareme } : null;
  if (changement.feedback !== undefined)
    colonnes.feedback = changement.feedback === "immediate" ? "immediate" : "end";
  if (changement.timerSec !== undefined) colonnes.timer_sec = minuteur(changement.timerSec);
  if (changement.position !== undefined) colonnes.position = changement.position;
  return colonnes;
}

export interface ChangementDeQuestion {
  enonce?: string;
  options?: readonly OptionQcm[];
  explication?: string;
  qrp?: boolean;
  position?: number;
}

export const optionsEcrites = (options: readonly unknown[]): OptionQcm[] =>
  options.slice(0, OPTIONS_MAX).map((o) => normaliserOption(o, OPTION_MAX));

export function colonnesDeQuestion(changement: ChangementDeQuestion): Record<string, unknown> {
  const colonnes: Record<string, unknown> = {};
  if (changement.enonce !== undefined) colonnes.prompt = changement.enonce.slice(0, ENONCE_MAX);
  if (changement.options !== undefined) colonnes.options = optionsEcrites(changement.options);
  if (changement.explication !== undefined)
    colonnes.explanation = changement.explication.slice(0, EXPLICATION_MAX);
  if (changement.qrp !== undefined) colonnes.format = changement.qrp ? "qrp" : null;
  if (changement.position !== undefined) colonnes.position = changement.position;
  return colonnes;
}

// The position after the largest one, 0 for the first.
export const positionSuivante = (positions: readonly number[]): number =>
  positions.length === 0 ? 0 : Math.max(...positions) + 1;
