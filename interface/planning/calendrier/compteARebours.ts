// The countdown to the next exam: whole calendar days of the device's zone
// between today and the exam's day, so an exam tomorrow at 09:00 is J-1 at
// any hour of today, across a change of daylight-saving time too.

import { debutDuJour, joursLocauxEntre } from "../../cards/temps";

export const JOURS_D_AVANCE = 240;
export const SEUIL_URGENT = 7;

export interface ExamenDate {
  isExam: boolean;
  startsAt: string | null;
}

export interface CompteARebours<E> {
  examen: E;
  jours: number;
  urgent: boolean;
}

// Where the countdown looks for exams: from today 00:00 local, 240 days on.
export function fenetreDuCompteARebours(maintenant: Date): { from: Date; to: Date } {
  const from = debutDuJour(maintenant);
  const to = new Date(from.getFullYear(), from.getMonth(), from.getDate() + JOURS_D_AVANCE);
  return { from, to };
}

export function joursAvantLExamen(debut: Date, maintenant: Date): number {
  return Math.max(0, joursLocauxEntre(maintenant, debut));
}

// Hidden exams still count: hiding is about the views only.
export function compteARebours<E extends ExamenDate>(
  evenements: readonly E[],
  maintenant: Date,
): CompteARebours<E> | null {
  const aujourdhui = debutDuJour(maintenant).getTime();
  let prochain: { examen: E; debut: number } | null = null;
  for (const evenement of evenements) {
    if (!evenement.isExam || !evenement.startsAt) continue;
    const debut = Date.parse(evenement.startsAt);
    if (Number.isNaN(debut) || debut < aujourdhui) continue;
    if (!prochain || debut < prochain.debut) prochain = { examen: evenement, debut };
  }
  if (!prochain) return null;
  const jours = joursAvantLExamen(new Date(prochain.debut), maintenant);
  return { examen: prochain.examen, jours, urgent: jours <= SEUIL_URGENT };
}
