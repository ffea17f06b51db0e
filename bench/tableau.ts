// The figures of one `bench/run`: each benchmark notes its own, and the run
// prints them as one table at its end. A figure is the median of its rounds
// with their least and greatest value, beside its goal.

import { appendFileSync } from "node:fs";

export interface Etendue {
  mediane: number;
  min: number;
  max: number;
}

export function etendue(valeurs: readonly number[]): Etendue {
  const triees = [...valeurs].sort((a, b) => a - b);
  const milieu = triees.length >> 1;
  const mediane =
    triees.length % 2 === 1
      ? triees[milieu]!
      : (triees[milieu - 1]! + triees[milieu]!) / 2;
  return { mediane, min: triees[0]!, max: triees[triees.length - 1]! };
}

const chiffres = (n: number) =>
  Math.abs(n) >= 100
    ? n.toFixed(0)
    : Math.abs(n) >= 10
      ? n.toFixed(1)
      : n.toFixed(2);

export function enTexte({ mediane, min, max }: Etendue, unite = ""): string {
  return `${chiffres(mediane)}${unite} (${chiffres(min)}–${chiffres(max)})`;
}

// One line "measure \t figure \t goal" into the file BENCH_TABLEAU names,
// when it is set (bench/run sets it); always printed as well.
export function noterFigure(
  mesure: string,
  figure: Etendue,
  unite: string,
  objectif: string,
): void {
  const ligne = `${mesure}\t${enTexte(figure, unite)}\t${objectif}`;
  console.log(`[tableau] ${ligne.replaceAll("\t", " | ")}`);
  const fichier = process.env.BENCH_TABLEAU;
  if (fichier) appendFileSync(fichier, `${ligne}\n`);
}
