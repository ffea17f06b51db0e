// Availability windows: when the student can revise, per weekday or for one
// date, and what a window allows.

import { accorder, aTraduire, traduire } from "../../src/lib/i18n/traduire";

export interface Fenetre {
  debut: number;
  fin: number;
  fermee: boolean;
}

export interface Disponibilites {
  parJourDeSemaine: ReadonlyMap<number, Fenetre>;
  parDate: ReadonlyMap<string, Fenetre>;
  declarees: boolean;
}

export const FENETRE_PROPOSEE: Fenetre = { debut: 18 * 60, fin: 21 * 60, fermee: false };
export const BARRE = aTraduire("barré");

// 0 = Sunday, as `Date.getDay` counts.
export function jourDeSemaine(jour: string): number {
  return new Date(`${jour.slice(0, 10)}T12:00:00.000Z`).getUTCDay();
}

export function fenetreDuJour(
  dispos: Disponibilites,
  jour: string,
): { fenetre: Fenetre; exception: boolean } | null {
  const exception = dispos.parDate.get(jour);
  if (exception) return { fenetre: exception, exception: true };
  const regle = dispos.parJourDeSemaine.get(jourDeSemaine(jour));
  return regle ? { fenetre: regle, exception: false } : null;
}

export function seancesPossibles(f: Fenetre): number {
  const longueur = f.fermee ? 0 : Math.max(0, f.fin - f.debut);
  if (longueur === 0) return 0;
  return longueur < 120 ? 1 : longueur < 240 ? 2 : 3;
}

export const capacite = (f: Fenetre) =>
  accorder(seancesPossibles(f), "≈ {n} séance de révision", "≈ {n} séances de révision");

// « 18 » on whole hours, « 18:30 » otherwise.
function heure(minutes: number): string {
  const h = Math.floor(minutes / 60);
  const m = minutes % 60;
  return m === 0 ? String(h) : `${h}:${String(m).padStart(2, "0")}`;
}

export function etiquetteDeFenetre(f: Fenetre): string {
  return f.fermee
    ? traduire(BARRE)
    : traduire("{debut}-{fin}h", { debut: heure(f.debut), fin: heure(f.fin) });
}
