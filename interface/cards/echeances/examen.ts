// Exam deadlines, as the calendar's event form uses them: the box "Réviser
// mes cartes avant l'épreuve", what saving the event does to the exam's
// deadline, and the box's hint.

import { accorder, traduire } from "../../src/lib/i18n/traduire";
import { localeCourante } from "../../src/lib/i18n/langue";
import { instant, jourLocal } from "../temps";
import type { CalendarEventRow } from "../lignes";
import type { EntreeEcheance } from "./entrees";
import { dateCourte } from "./messages";

export type EvenementEnregistre = Pick<CalendarEventRow, "id" | "is_exam" | "subject_id" | "starts_at">;

export type GesteDExamen = { kind: "poser"; date: string } | { kind: "retirer" } | null;

// The box is ticked for a new event, and for an event that has a deadline.
export function caseCocheeParDefaut(
  evenementId: string | null,
  echeances: readonly EntreeEcheance[],
): boolean {
  return evenementId === null || echeances.some((e) => e.portee === "examen" && e.cibleId === evenementId);
}

export function estExamenAvecMatiere(evenement: EvenementEnregistre): boolean {
  return (
    evenement.is_exam === true && typeof evenement.subject_id === "string" && evenement.subject_id !== ""
  );
}

// An exam with a subject and the box ticked gets its deadline on the day the
// exam starts. Otherwise an existing deadline goes: an event that is no
// longer an exam, or lost its subject, shows no box and so no tick.
export function gesteDExamen(
  evenement: EvenementEnregistre,
  cochee: boolean,
  existait: boolean,
): GesteDExamen {
  const debut = instant(evenement.starts_at);
  if (cochee && estExamenAvecMatiere(evenement) && !Number.isNaN(debut)) {
    return { kind: "poser", date: jourLocal(new Date(debut)) };
  }
  if (!(cochee && estExamenAvecMatiere(evenement)) && existait) return { kind: "retirer" };
  return null;
}

export function indiceDeLaCaseExamen(
  paquets: number,
  date: string,
  locale: string = localeCourante(),
): string {
  if (paquets === 0)
    return traduire("Aucun paquet dans cette matière pour l'instant. Ceux que tu y créeras suivront.");
  return accorder(
    paquets,
    "Les cartes de {n} paquet qui reviendraient après le {date} sont ramenées avant, étalées sur les jours qui restent.",
    "Les cartes de {n} paquets qui reviendraient après le {date} sont ramenées avant, étalées sur les jours qui restent.",
    { date: dateCourte(date, locale) },
  );
}
