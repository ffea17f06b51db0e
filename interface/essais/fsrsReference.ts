// The published FSRS-5 formulas and default weights, written out plainly so
// that tests can check the scheduler against a computation of their own.

export const W = [
  0.40255, 1.18385, 3.173, 15.69105, 7.1949, 0.5345, 1.4604, 0.0046, 1.54575, 0.1192, 1.01925, 1.9395, 0.11,
  0.29605, 2.2698, 0.2315, 2.9898, 0.51655, 0.6621,
] as const;
const w = (i: number): number => W[i]!;
const DECAY = -0.5;
const FACTOR = 19 / 81;

const borner = (x: number, bas: number, haut: number) => Math.min(haut, Math.max(bas, x));

export const d0 = (g: number) => borner(w(4) - Math.exp(w(5) * (g - 1)) + 1, 1, 10);
export const s0 = (g: number) => w(g - 1);
export function dSuivante(d: number, g: number): number {
  const brute = d + (-w(6) * (g - 3) * (10 - d)) / 9;
  return borner(w(7) * d0(4) + (1 - w(7)) * brute, 1, 10);
}
export const rappel = (t: number, s: number) => Math.pow(1 + (FACTOR * t) / s, DECAY);
export function sRappel(d: number, s: number, r: number, g: number): number {
  const bonus = (g === 2 ? w(15) : 1) * (g === 4 ? w(16) : 1);
  return s * (Math.exp(w(8)) * (11 - d) * Math.pow(s, -w(9)) * (Math.exp(w(10) * (1 - r)) - 1) * bonus + 1);
}
export function sOubli(d: number, s: number, r: number): number {
  const f = w(11) * Math.pow(d, -w(12)) * (Math.pow(s + 1, w(13)) - 1) * Math.exp(w(14) * (1 - r));
  return Math.min(s / Math.exp(w(17) * w(18)), f);
}
export const sCourt = (s: number, g: number) => s * Math.exp(w(17) * (g - 3 + w(18)));
export const intervalle = (s: number, retention: number) =>
  borner(Math.round((s / FACTOR) * (Math.pow(retention, 1 / DECAY) - 1)), 1, 36500);

// The widest move interval fuzz may make.
export function ecartFlou(ivl: number): number {
  if (ivl < 2.5) return 0;
  return (
    1 +
    0.15 * Math.max(0, Math.min(ivl, 7) - 2.5) +
    0.1 * Math.max(0, Math.min(ivl, 20) - 7) +
    0.05 * Math.max(0, ivl - 20)
  );
}
