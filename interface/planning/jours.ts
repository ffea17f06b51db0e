// Calendar days "YYYY-MM-DD". Arithmetic is done at noon UTC so that a
// change of time zone offset (the last Sundays of March and October) never
// shifts a day.

import { jourLocal } from "../cards/temps";

const UN_JOUR_MS = 86_400_000;
const FORME_DU_JOUR = /^\d{4}-\d{2}-\d{2}$/;

const midi = (jour: string) => Date.parse(`${jour.slice(0, 10)}T12:00:00.000Z`);

// Days since 1970-01-01 and back, remembered: schedules of thousands of
// courses meet the same few hundred days.
const numeros = new Map<string, number>();
const jours = new Map<number, string>();

function numeroDuJour(jour: string): number {
  let n = numeros.get(jour);
  if (n === undefined) {
    n = Math.round((midi(jour) - UN_JOUR_MS / 2) / UN_JOUR_MS);
    numeros.set(jour, n);
  }
  return n;
}

function jourDuNumero(n: number): string {
  let jour = jours.get(n);
  if (jour === undefined) {
    jour = new Date(n * UN_JOUR_MS + UN_JOUR_MS / 2).toISOString().slice(0, 10);
    jours.set(n, jour);
  }
  return jour;
}

export function estUnJour(valeur: unknown): valeur is string {
  return typeof valeur === "string" && FORME_DU_JOUR.test(valeur) && Number.isFinite(numeroDuJour(valeur));
}

export function ajouterJours(jour: string, n: number): string {
  return jourDuNumero(numeroDuJour(jour.slice(0, 10)) + n);
}

// Days from `depuis` to `jusqua`, negative when earlier.
export function joursEntre(depuis: string, jusqua: string): number {
  return numeroDuJour(jusqua.slice(0, 10)) - numeroDuJour(depuis.slice(0, 10));
}

export const aujourdhuiLocal = (maintenant: Date = new Date()) => jourLocal(maintenant);

// The local day of a timestamp, or null when it cannot be read.
export function jourDeLInstant(iso: unknown): string | null {
  if (typeof iso !== "string" || iso === "") return null;
  const t = Date.parse(iso);
  return Number.isFinite(t) ? jourLocal(new Date(t)) : null;
}

// Noon local time of a day, as the timestamp of a pass recorded for that day.
export function midiLocal(jour: string): string {
  const [a, m, j] = jour.split("-").map(Number) as [number, number, number];
  return new Date(a, m - 1, j, 12, 0, 0, 0).toISOString();
}
