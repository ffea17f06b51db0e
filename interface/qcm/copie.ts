// The corrected copy's figures and words: each question's verdict and
// points, the EDN explanation, and the summary of the sitting.

import { accorder, traduire } from "../src/lib/i18n/traduire";
import type { FormatQcm, OptionQcm } from "./options";
import { pointsEdn } from "./pointsEdn";

export interface ReponseCorrigee {
  cochees: readonly number[];
  correct: boolean;
  delta: number;
}

export interface QuestionCorrigee {
  enonce: string;
  options: readonly OptionQcm[];
  explication: string;
  format: FormatQcm;
  // Absent for a question the sitting did not reach.
  reponse?: ReponseCorrigee;
}

export type Verdict = "non-traitee" | "passee" | "juste" | "fausse" | "partielle";

// "Partielle" exists only under the EDN scheme: a wrong answer that still
// earned something.
export function verdictDe(reponse: ReponseCorrigee | undefined, edn: boolean): Verdict {
  if (!reponse) return "non-traitee";
  if (reponse.cochees.length === 0) return "passee";
  if (reponse.correct) return "juste";
  return edn && reponse.delta > 0 ? "partielle" : "fausse";
}

export function libelleDuVerdict(verdict: Verdict): string {
  switch (verdict) {
    case "non-traitee":
      return traduire("Non traitée");
    case "passee":
      return traduire("Passée sans réponse");
    case "juste":
      return traduire("Juste");
    case "fausse":
      return traduire("Fausse");
    case "partielle":
      return traduire("Partielle");
  }
}

export function libelleDesPoints(delta: number): string {
  const signe = delta >= 0 ? "+" : "−";
  const v = Math.abs(delta).toFixed(2);
  return Math.abs(delta) >= 2
    ? traduire("{signe}{v} pts", { signe, v })
    : traduire("{signe}{v} pt", { signe, v });
}

// Why an answer got its EDN points; nothing for a "qcu" or an empty answer.
export function explicationEdn(
  format: FormatQcm,
  options: readonly OptionQcm[],
  cochees: readonly number[],
): string | null {
  if (format === "qcu" || cochees.length === 0) return null;
  const edn = pointsEdn(format, options, cochees);
  if (edn.annulee === "indispensable")
    return traduire("Annulée : une proposition indispensable n'est pas cochée.");
  if (edn.annulee === "inacceptable") return traduire("Annulée : une proposition inacceptable est cochée.");
  if (format === "qrp") {
    const attendues = options.filter((o) => o.correct).length;
    const justes = Math.round(edn.points * attendues);
    const plusieursJustes = justes >= 2;
    const plusieursAttendues = attendues >= 2;
    const parametres = { justes, attendues };
    if (plusieursJustes && plusieursAttendues)
      return traduire("{justes} bonnes réponses sur {attendues} attendues.", parametres);
    if (plusieursJustes) return traduire("{justes} bonnes réponses sur {attendues} attendue.", parametres);
    if (plusieursAttendues) return traduire("{justes} bonne réponse sur {attendues} attendues.", parametres);
    return traduire("{justes} bonne réponse sur {attendues} attendue.", parametres);
  }
  if (edn.discordances === 0) return traduire("Aucune discordance.");
  return accorder(
    edn.discordances,
    "{n} discordance (0 : 1 pt, 1 : 0,5, 2 : 0,2, 3 et plus : 0).",
    "{n} discordances (0 : 1 pt, 1 : 0,5, 2 : 0,2, 3 et plus : 0).",
  );
}

export interface Bilan {
  score: number;
  justes: number;
  partielles: number;
  fausses: number;
  passees: number;
  reussite: number;
  // Under the EDN scheme only.
  surVingt: number | null;
}

export function bilanDeLaCopie(reponses: readonly ReponseCorrigee[], maximum: number, edn: boolean): Bilan {
  const score = reponses.reduce((s, r) => s + r.delta, 0);
  const justes = reponses.filter((r) => r.correct).length;
  const passees = reponses.filter((r) => r.cochees.length === 0).length;
  const partielles = edn ? reponses.filter((r) => verdictDe(r, true) === "partielle").length : 0;
  return {
    score,
    justes,
    partielles,
    fausses: reponses.length - justes - passees - partielles,
    passees,
    reussite: Math.round((justes / Math.max(1, reponses.length)) * 100),
    surVingt: edn ? (score / Math.max(1, maximum)) * 20 : null,
  };
}

export function pourcentage(justes: number, questions: number): number {
  return questions > 0 ? Math.round((justes / questions) * 100) : 0;
}

// How many of the series' questions the sitting reached, for a sitting the
// timer ended early.
export function questionsAtteintes(reponses: number, total: number): string {
  return accorder(reponses, "{n} question atteinte sur {total}", "{n} questions atteintes sur {total}", {
    total,
  });
}
