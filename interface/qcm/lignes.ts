// The QCM tables read as the screens see them: rows with odd values read
// with their defaults, so a row from another device or an older version can
// never stop a list.

import type { Row } from "../store/catalogue";
import { lireBareme, type Bareme } from "./bareme";
import { lireOptions, type OptionQcm } from "./options";

export const TABLE_SERIES = "qcm_series";
export const TABLE_QUESTIONS = "qcm_questions";
export const TABLE_TENTATIVES = "qcm_attempts";
export const TABLE_REPONSES = "qcm_answers";

export const SANS_TITRE = "Sans titre";

export type Retour = "immediate" | "end";

export interface Serie {
  id: string;
  titre: string;
  subjectId: string | null;
  chapterId: string | null;
  // null: the row holds no scale (the classic default applies).
  bareme: Bareme | null;
  feedback: Retour;
  timerSec: number;
  position: number;
  creeLe: string | null;
}

export interface Question {
  id: string;
  serieId: string;
  enonce: string;
  options: OptionQcm[];
  explication: string;
  qrp: boolean;
  position: number;
}

export interface Tentative {
  id: string;
  serieId: string | null;
  subjectId: string | null;
  chapterId: string | null;
  mode: "serie" | "tirage";
  titre: string;
  debutLe: string;
  finLe: string | null;
  score: number;
  scoreMax: number;
  justes: number;
  questions: number;
  dureeMs: number;
}

export interface Reponse {
  id: string;
  tentativeId: string;
  questionId: string | null;
  noteId: string | null;
  position: number;
  enonce: string;
  options: OptionQcm[];
  // In the order ticked.
  choisies: number[];
  juste: boolean;
  points: number;
  dureeMs: number;
}

const texte = (v: unknown): string => (typeof v === "string" ? v : "");
const texteOuNul = (v: unknown): string | null => (typeof v === "string" && v !== "" ? v : null);
const nombre = (v: unknown, defaut = 0): number => {
  const n = typeof v === "number" ? v : typeof v === "string" && v.trim() !== "" ? Number(v) : Number.NaN;
  return Number.isFinite(n) ? n : defaut;
};
const titreOu = (v: unknown): string => (texte(v).trim() === "" ? SANS_TITRE : texte(v));

export const lireRetour = (v: unknown): Retour => (v === "immediate" ? "immediate" : "end");

export function lireSerie(ligne: Row): Serie {
  return {
    id: String(ligne.id),
    titre: titreOu(ligne.title),
    subjectId: texteOuNul(ligne.subject_id),
    chapterId: texteOuNul(ligne.chapter_id),
    bareme: ligne.bareme === null || ligne.bareme === undefined ? null : lireBareme(ligne.bareme),
    feedback: lireRetour(ligne.feedback),
    timerSec: Math.max(0, Math.round(nombre(ligne.timer_sec))),
    position: nombre(ligne.position),
    creeLe: texteOuNul(ligne.created_at),
  };
}

export function lireQuestion(ligne: Row): Question {
  return {
    id: String(ligne.id),
    serieId: texte(ligne.series_id),
    enonce: texte(ligne.prompt),
    options: lireOptions(ligne.options),
    explication: texte(ligne.explanation),
    qrp: ligne.format === "qrp",
    position: nombre(ligne.position),
  };
}

export function lireTentative(ligne: Row): Tentative {
  return {
    id: String(ligne.id),
    serieId: texteOuNul(ligne.series_id),
    subjectId: texteOuNul(ligne.subject_id),
    chapterId: texteOuNul(ligne.chapter_id),
    mode: ligne.mode === "tirage" ? "tirage" : "serie",
    titre: titreOu(ligne.title),
    debutLe: texteOuNul(ligne.started_at) ?? texte(ligne.created_at),
    finLe: texteOuNul(ligne.finished_at),
    score: nombre(ligne.score),
    scoreMax: nombre(ligne.max_score),
    justes: nombre(ligne.correct_count),
    questions: nombre(ligne.question_count),
    dureeMs: nombre(ligne.duration_ms),
  };
}

export function lireReponse(ligne: Row): Reponse {
  const choisies = Array.isArray(ligne.selected)
    ? (ligne.selected as unknown[]).filter((i): i is number => Number.isInteger(i) && (i as number) >= 0)
    : [];
  return {
    id: String(ligne.id),
    tentativeId: texte(ligne.attempt_id),
    questionId: texteOuNul(ligne.question_id),
    noteId: texteOuNul(ligne.note_id),
    position: nombre(ligne.position),
    enonce: texte(ligne.prompt),
    // A copy keeps its options as asked, blank ones included, so the ticked
    // indexes still point at the same options.
    options: Array.isArray(ligne.options)
      ? (ligne.options as unknown[]).map((o) => lireOptions([o])[0] ?? { text: "", correct: false })
      : [],
    choisies,
    juste: ligne.is_correct === true || ligne.is_correct === 1,
    points: nombre(ligne.points),
    dureeMs: nombre(ligne.duration_ms),
  };
}

// French collation, the way lists of titles are read.
const collation = new Intl.Collator("fr", { sensitivity: "base", numeric: true });

export function trierLesSeries(series: Serie[]): Serie[] {
  return series.sort((a, b) => a.position - b.position || collation.compare(a.titre, b.titre));
}

export function trierLesTentatives(tentatives: Tentative[]): Tentative[] {
  return tentatives.sort((a, b) => (a.debutLe < b.debutLe ? 1 : a.debutLe > b.debutLe ? -1 : 0));
}
