// Questions and their options as the sitting, the copy and the files see
// them: statuses kept only where they mean something, blank options gone,
// the format derived from how many options are right.

export type Statut = "indispensable" | "inacceptable";

export interface OptionQcm {
  text: string;
  correct: boolean;
  statut?: Statut;
}

export type FormatQcm = "qcu" | "qrm" | "qrp";

export const OPTIONS_MAX = 25;

// "indispensable" belongs to a right option, "inacceptable" to a wrong one;
// any other pairing is dropped.
export function normaliserOption(brute: unknown, coupe = Infinity): OptionQcm {
  const o = brute !== null && typeof brute === "object" ? (brute as Record<string, unknown>) : {};
  const text = (typeof o.text === "string" ? o.text : "").slice(0, coupe);
  const correct = o.correct === true;
  const option: OptionQcm = { text, correct };
  if (correct && o.statut === "indispensable") option.statut = "indispensable";
  if (!correct && o.statut === "inacceptable") option.statut = "inacceptable";
  return option;
}

// What is read back: the first 25 options, those with a blank text dropped.
export function lireOptions(brutes: unknown): OptionQcm[] {
  if (!Array.isArray(brutes)) return [];
  return brutes
    .slice(0, OPTIONS_MAX)
    .map((o) => normaliserOption(o))
    .filter((o) => o.text.trim() !== "");
}

export interface QuestionAPoser {
  enonce: string;
  options: readonly OptionQcm[];
  qrp: boolean;
}

export function estPrete(question: QuestionAPoser): boolean {
  return (
    question.enonce.trim() !== "" && question.options.length >= 2 && question.options.some((o) => o.correct)
  );
}

export function formatDe(options: readonly OptionQcm[], qrp: boolean): FormatQcm {
  const justes = options.filter((o) => o.correct).length;
  if (justes > 1) return qrp ? "qrp" : "qrm";
  return "qcu";
}

export function libelleDuFormat(format: FormatQcm, edn: boolean): string {
  if (format === "qrp") return "QRP";
  if (format === "qrm") return "QRM";
  return edn ? "QRU" : "QCU";
}

// How many options the student may tick.
export function cochesPermises(format: FormatQcm, options: readonly OptionQcm[]): number {
  if (format === "qcu") return 1;
  if (format === "qrp") return options.filter((o) => o.correct).length;
  return options.length;
}
