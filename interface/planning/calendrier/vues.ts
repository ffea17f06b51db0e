// The calendar's grids: the 42 days of a month view, what a month cell
// lists, the year view's marks and the device's offset shown on the
// all-day strip.

import { debutDuJour, jourLocal } from "../../cards/temps";

export function joursDuMois(annee: number, mois: number): Date[] {
  const premier = new Date(annee, mois, 1);
  const decalage = (premier.getDay() + 6) % 7;
  return Array.from({ length: 42 }, (_, i) => new Date(annee, mois, 1 - decalage + i));
}

export function lundiDeLaSemaine(jour: Date): Date {
  const debut = debutDuJour(jour);
  return new Date(debut.getFullYear(), debut.getMonth(), debut.getDate() - ((debut.getDay() + 6) % 7));
}

export interface EntreeDeCase {
  allDay: boolean;
  // Minutes from midnight; null for a plan item without hour.
  minutes: number | null;
}

export const ENTREES_PAR_CASE = 4;

// All-day events first, then by start time, items without hour last.
export function ordreDeCase<E extends EntreeDeCase>(
  entrees: readonly E[],
): { montrees: E[]; autres: number } {
  const rang = (e: E) => (e.allDay ? -1 : (e.minutes ?? 24 * 60 + 1));
  const triees = entrees
    .map((entree, i) => ({ entree, i }))
    .sort((a, b) => rang(a.entree) - rang(b.entree) || a.i - b.i)
    .map(({ entree }) => entree);
  return {
    montrees: triees.slice(0, ENTREES_PAR_CASE),
    autres: Math.max(0, triees.length - ENTREES_PAR_CASE),
  };
}

export type MarqueDuJour = "examen" | "occupe";

export function marquesDeLAnnee(
  evenements: readonly { isExam: boolean; startsAt: string | null }[],
): Map<string, MarqueDuJour> {
  const marques = new Map<string, MarqueDuJour>();
  for (const evenement of evenements) {
    if (!evenement.startsAt) continue;
    const debut = new Date(evenement.startsAt);
    if (Number.isNaN(debut.getTime())) continue;
    const jour = jourLocal(debut);
    if (evenement.isExam) marques.set(jour, "examen");
    else if (!marques.has(jour)) marques.set(jour, "occupe");
  }
  return marques;
}

// "GMT+01", "GMT-05", "GMT+05:30" for the device's offset on that day.
export function etiquetteDuFuseau(jour: Date): string {
  const ecart = -jour.getTimezoneOffset();
  const signe = ecart < 0 ? "-" : "+";
  const heures = String(Math.floor(Math.abs(ecart) / 60)).padStart(2, "0");
  const minutes = Math.abs(ecart) % 60;
  return `GMT${signe}${heures}${minutes ? `:${String(minutes).padStart(2, "0")}` : ""}`;
}

// Minutes from local midnight of the event's start, and of its end when the
// end falls on the same local day (null otherwise).
export function minutesDansLeJour(
  startsAt: string,
  endsAt: string | null,
): { debut: number; fin: number | null } {
  const debut = new Date(startsAt);
  const fin = endsAt ? new Date(endsAt) : debut;
  const enMinutes = (d: Date) => d.getHours() * 60 + d.getMinutes();
  return {
    debut: enMinutes(debut),
    fin: jourLocal(fin) === jourLocal(debut) ? enMinutes(fin) : null,
  };
}
