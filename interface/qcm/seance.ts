// A sitting as plain state and the moves that turn one state into the next:
// ticking (kept in the order ticked), validating, skipping, going on, and
// the end by the last answer, by the student or by the timer. Times are
// given by the caller so the state can be written away and taken up again
// after a reload with the clock still running.

import { estEdn, type Bareme } from "./bareme";
import { noterReponse } from "./notation";
import { cochesPermises, lireOptions, type FormatQcm, type OptionQcm } from "./options";
import { lireBareme } from "./bareme";
import type { Retour } from "./lignes";

export interface QuestionDeSeance {
  questionId: string | null;
  noteId: string | null;
  enonce: string;
  options: OptionQcm[];
  explication: string;
  format: FormatQcm;
}

export interface ReponseDeSeance {
  cochees: number[];
  correct: boolean;
  delta: number;
  dureeMs: number;
}

export type FinDeSeance = "derniere" | "terminee" | "minuteur";

export interface EtatDeSeance {
  questions: QuestionDeSeance[];
  bareme: Bareme;
  feedback: Retour;
  timerSec: number;
  index: number;
  // The current question's ticks, in the order ticked.
  cochees: number[];
  // One per question reached, in order.
  reponses: ReponseDeSeance[];
  correctionVisible: boolean;
  debut: number;
  montreeA: number;
  fin: FinDeSeance | null;
  finA: number | null;
}

export function commencer(
  questions: QuestionDeSeance[],
  reglages: { bareme: Bareme; feedback: Retour; timerSec: number },
  maintenant: number,
): EtatDeSeance {
  return {
    questions,
    bareme: reglages.bareme,
    feedback: reglages.feedback,
    timerSec: Math.max(0, Math.round(reglages.timerSec)),
    index: 0,
    cochees: [],
    reponses: [],
    correctionVisible: false,
    debut: maintenant,
    montreeA: maintenant,
    fin: null,
    finA: null,
  };
}

const enCours = (etat: EtatDeSeance): boolean => etat.fin === null && !etat.correctionVisible;

export function questionCourante(etat: EtatDeSeance): QuestionDeSeance | undefined {
  return etat.questions[etat.index];
}

// A single-answer question takes the option alone; otherwise a tick toggles,
// never past what the format allows.
export function cocher(etat: EtatDeSeance, option: number): EtatDeSeance {
  const question = questionCourante(etat);
  if (!enCours(etat) || !question || option < 0 || option >= question.options.length) return etat;
  if (question.format === "qcu") return { ...etat, cochees: [option] };
  if (etat.cochees.includes(option)) return { ...etat, cochees: etat.cochees.filter((i) => i !== option) };
  if (etat.cochees.length >= cochesPermises(question.format, question.options)) return etat;
  return { ...etat, cochees: [...etat.cochees, option] };
}

function avancer(etat: EtatDeSeance, maintenant: number): EtatDeSeance {
  if (etat.index + 1 >= etat.questions.length)
    return { ...etat, correctionVisible: false, cochees: [], fin: "derniere", finA: maintenant };
  return { ...etat, index: etat.index + 1, cochees: [], correctionVisible: false, montreeA: maintenant };
}

function enregistrer(etat: EtatDeSeance, cochees: number[], maintenant: number): EtatDeSeance {
  const question = questionCourante(etat)!;
  const { correct, delta } = noterReponse(etat.bareme, question.format, question.options, cochees);
  const reponse = { cochees, correct, delta, dureeMs: Math.max(0, maintenant - etat.montreeA) };
  return { ...etat, reponses: [...etat.reponses, reponse] };
}

export function valider(etat: EtatDeSeance, maintenant: number): EtatDeSeance {
  if (!enCours(etat) || etat.cochees.length === 0 || !questionCourante(etat)) return etat;
  const note = enregistrer(etat, etat.cochees, maintenant);
  if (etat.feedback === "immediate") return { ...note, correctionVisible: true };
  return avancer(note, maintenant);
}

// After a correction shown at once: « Question suivante » / « Voir les résultats ».
export function suivante(etat: EtatDeSeance, maintenant: number): EtatDeSeance {
  if (etat.fin !== null || !etat.correctionVisible) return etat;
  return avancer(etat, maintenant);
}

export function passer(etat: EtatDeSeance, maintenant: number): EtatDeSeance {
  if (!enCours(etat) || !questionCourante(etat)) return etat;
  return avancer(enregistrer(etat, [], maintenant), maintenant);
}

export function terminer(etat: EtatDeSeance, maintenant: number): EtatDeSeance {
  if (etat.fin !== null) return etat;
  return { ...etat, correctionVisible: false, fin: "terminee", finA: maintenant };
}

// Whole seconds left, or null without a timer.
export function tempsRestant(etat: EtatDeSeance, maintenant: number): number | null {
  if (etat.timerSec <= 0) return null;
  const fin = etat.finA ?? maintenant;
  return Math.max(0, etat.timerSec - Math.floor((fin - etat.debut) / 1000));
}

// At 0 the sitting ends with the answers given so far: the question on
// screen, not validated, is not reached.
export function tic(etat: EtatDeSeance, maintenant: number): EtatDeSeance {
  if (etat.fin !== null || tempsRestant(etat, maintenant) !== 0) return etat;
  return { ...etat, correctionVisible: false, fin: "minuteur", finA: etat.debut + etat.timerSec * 1000 };
}

export const estEdnDe = (etat: EtatDeSeance): boolean => estEdn(etat.bareme);

// The state written away during a sitting, read back with every value
// checked: a damaged text gives no sitting rather than a broken one.
export function seanceEnTexte(etat: EtatDeSeance): string {
  return JSON.stringify({ v: 1, ...etat });
}

const entiers = (v: unknown): number[] | null =>
  Array.isArray(v) && v.every((i) => Number.isInteger(i) && i >= 0) ? (v as number[]) : null;
const fini = (v: unknown): v is number => typeof v === "number" && Number.isFinite(v);
const FORMATS: readonly FormatQcm[] = ["qcu", "qrm", "qrp"];

export function seanceDepuisTexte(texte: string | null): EtatDeSeance | null {
  if (!texte) return null;
  let brut: Record<string, unknown>;
  try {
    brut = JSON.parse(texte) as Record<string, unknown>;
  } catch {
    return null;
  }
  if (brut === null || typeof brut !== "object" || brut.v !== 1 || !Array.isArray(brut.questions))
    return null;
  const questions: QuestionDeSeance[] = [];
  for (const q of brut.questions as Record<string, unknown>[]) {
    if (q === null || typeof q !== "object" || !FORMATS.includes(q.format as FormatQcm)) return null;
    questions.push({
      questionId: typeof q.questionId === "string" ? q.questionId : null,
      noteId: typeof q.noteId === "string" ? q.noteId : null,
      enonce: typeof q.enonce === "string" ? q.enonce : "",
      options: lireOptions(q.options),
      explication: typeof q.explication === "string" ? q.explication : "",
      format: q.format as FormatQcm,
    });
  }
  const reponses: ReponseDeSeance[] = [];
  for (const r of Array.isArray(brut.reponses) ? (brut.reponses as Record<string, unknown>[]) : []) {
    const cochees = entiers(r?.cochees);
    if (!cochees || !fini(r.delta) || !fini(r.dureeMs)) return null;
    reponses.push({ cochees, correct: r.correct === true, delta: r.delta, dureeMs: r.dureeMs });
  }
  const cochees = entiers(brut.cochees);
  const { index, timerSec, debut, montreeA } = brut;
  if (!cochees || !fini(index) || !fini(timerSec) || !fini(debut) || !fini(montreeA)) return null;
  if (index < 0 || index >= Math.max(1, questions.length) || reponses.length > questions.length) return null;
  const fin = brut.fin === "derniere" || brut.fin === "terminee" || brut.fin === "minuteur" ? brut.fin : null;
  return {
    questions,
    bareme: lireBareme(brut.bareme),
    feedback: brut.feedback === "immediate" ? "immediate" : "end",
    timerSec,
    index,
    cochees,
    reponses,
    correctionVisible: brut.correctionVisible === true,
    debut,
    montreeA,
    fin,
    finA: fini(brut.finA) ? brut.finA : null,
  };
}
