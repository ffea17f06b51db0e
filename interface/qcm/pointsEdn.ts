// The points of one answer under the rules of the French medical exams.
// `cochees` is in the order the options were ticked: a "qrp" counts only
// the first n ticks, n being the number of right options.

import type { FormatQcm, OptionQcm } from "./options";

export type Annulation = "inacceptable" | "indispensable";

export interface PointsEdn {
  points: number;
  discordances: number;
  annulee: Annulation | null;
}

const POINTS_QRM_PAR_DISCORDANCES = [1, 0.5, 0.2];

export function discordances(options: readonly OptionQcm[], cochees: readonly number[]): number {
  const cochee = new Set(cochees);
  return options.filter((o, i) => o.correct !== cochee.has(i)).length;
}

export function pointsEdn(
  format: FormatQcm,
  options: readonly OptionQcm[],
  cochees: readonly number[],
): PointsEdn {
  const d = discordances(options, cochees);
  if (format === "qcu") {
    const juste = cochees.length === 1 && options[cochees[0]!]?.correct === true;
    return { points: juste ? 1 : 0, discordances: d, annulee: null };
  }
  const cochee = new Set(cochees);
  if (cochees.some((i) => options[i]?.statut === "inacceptable"))
    return { points: 0, discordances: d, annulee: "inacceptable" };
  if (options.some((o, i) => o.statut === "indispensable" && !cochee.has(i)))
    return { points: 0, discordances: d, annulee: "indispensable" };
  if (format === "qrp") {
    const n = options.filter((o) => o.correct).length;
    if (n === 0) return { points: 0, discordances: d, annulee: null };
    const justes = cochees.slice(0, n).filter((i) => options[i]?.correct === true).length;
    return { points: justes / n, discordances: d, annulee: null };
  }
  return { points: POINTS_QRM_PAR_DISCORDANCES[d] ?? 0, discordances: d, annulee: null };
}
