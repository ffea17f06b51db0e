// The event editor's draft: where it comes from, how its title re-types it
// while the student types, and the rows saving it writes (one, or one per
// week up to "Jusqu'au").

import { jourLocal } from "../../cards/temps";
import { isExamTitle } from "./reconnaissance";
import { COULEUR_EXAMEN, COULEUR_SANS_TYPE, typeForTitle, type TypeDEvenement } from "./typesDEvenement";

export type Repetition = "none" | "weekly";

export interface Brouillon {
  id: string | null;
  title: string;
  day: string;
  allDay: boolean;
  isExam: boolean;
  typeId: string | null;
  subjectId: string | null;
  start: string;
  end: string;
  location: string;
  notes: string;
  repeat: Repetition;
  until: string;
  // The title re-types the draft until a type is picked by hand.
  suitLeTitre: boolean;
}

export interface EvenementEdite {
  id: string;
  title: string;
  startsAt: string | null;
  endsAt: string | null;
  allDay: boolean;
  isExam: boolean;
  typeId: string | null;
  subjectId: string | null;
  location: string | null;
  notes: string | null;
}

export interface ChampsEnregistres {
  title: string;
  startsAt: string;
  endsAt: string;
  allDay: boolean;
  isExam: boolean;
  typeId: string | null;
  color: string;
  subjectId: string | null;
  location: string | null;
  notes: string | null;
}

const deux = (n: number) => String(n).padStart(2, "0");
const heureLocale = (date: Date) => `${deux(date.getHours())}:${deux(date.getMinutes())}`;

function vide(day: string, allDay: boolean, start: string, end: string): Brouillon {
  return {
    id: null,
    title: "",
    day,
    allDay,
    isExam: false,
    typeId: null,
    subjectId: null,
    start,
    end,
    location: "",
    notes: "",
    repeat: "none",
    until: "",
    suitLeTitre: true,
  };
}

export const brouillonHoraire = (day: string, start = "08:00", end = "09:00") => vide(day, false, start, end);
// The times stay for a switch to "Horaire".
export const brouillonJournee = (day: string) => vide(day, true, "08:00", "09:00");

export function brouillonDe(evenement: EvenementEdite): Brouillon {
  const debut = evenement.startsAt ? new Date(evenement.startsAt) : new Date(Number.NaN);
  const fin = evenement.endsAt ? new Date(evenement.endsAt) : debut;
  const lisible = !Number.isNaN(debut.getTime());
  return {
    id: evenement.id,
    title: evenement.title,
    day: lisible ? jourLocal(debut) : jourLocal(new Date()),
    allDay: evenement.allDay,
    isExam: evenement.isExam,
    typeId: evenement.isExam ? null : evenement.typeId,
    subjectId: evenement.subjectId,
    start: lisible ? heureLocale(debut) : "08:00",
    end: !Number.isNaN(fin.getTime()) ? heureLocale(fin) : "09:00",
    location: evenement.location ?? "",
    notes: evenement.notes ?? "",
    repeat: "none",
    until: "",
    suitLeTitre: !(evenement.isExam || evenement.typeId),
  };
}

export function changerTitre(
  brouillon: Brouillon,
  title: string,
  types: readonly TypeDEvenement[],
): Brouillon {
  if (!brouillon.suitLeTitre) return { ...brouillon, title };
  if (isExamTitle(title)) return { ...brouillon, title, isExam: true, typeId: null };
  return { ...brouillon, title, isExam: false, typeId: typeForTitle(title, types)?.id ?? null };
}

export type ChoixDeType = { kind: "examen" } | { kind: "sansType" } | { kind: "type"; id: string };

export function choisirType(brouillon: Brouillon, choix: ChoixDeType): Brouillon {
  const suite = { ...brouillon, suitLeTitre: false };
  if (choix.kind === "examen") return { ...suite, isExam: true, typeId: null };
  if (choix.kind === "sansType") return { ...suite, isExam: false, typeId: null };
  return { ...suite, isExam: false, typeId: choix.id };
}

export function couleurDuChoix(
  brouillon: Pick<Brouillon, "isExam" | "typeId">,
  types: readonly TypeDEvenement[],
): string {
  if (brouillon.isExam) return COULEUR_EXAMEN;
  return types.find((t) => t.id === brouillon.typeId)?.color ?? COULEUR_SANS_TYPE;
}

function minutes(heure: string): number | null {
  const m = /^(\d{1,2}):(\d{2})$/.exec(heure);
  return m ? Number(m[1]) * 60 + Number(m[2]) : null;
}
const enHeure = (total: number) => `${deux(Math.floor(total / 60))}:${deux(total % 60)}`;

export const DUREES_RAPIDES = [15, 30, 60] as const;

export function dureeAllumee(brouillon: Pick<Brouillon, "start" | "end">): number | null {
  const [debut, fin] = [minutes(brouillon.start), minutes(brouillon.end)];
  if (debut === null || fin === null) return null;
  return DUREES_RAPIDES.find((d) => d === fin - debut) ?? null;
}

export function appliquerDuree<B extends Pick<Brouillon, "start" | "end">>(brouillon: B, duree: number): B {
  const debut = minutes(brouillon.start);
  if (debut === null) return brouillon;
  return { ...brouillon, end: enHeure(Math.min(debut + duree, 23 * 60 + 59)) };
}

// A local date at a local "HH:MM", as the UTC text the rows keep.
export function instantLocal(day: string, heure: string): string {
  const [a, m, j] = day.split("-").map(Number);
  const total = minutes(heure) ?? 0;
  return new Date(a ?? 0, (m ?? 1) - 1, j ?? 1, Math.floor(total / 60), total % 60).toISOString();
}

export function peutEnregistrer(brouillon: Brouillon): boolean {
  if (brouillon.title.trim() === "") return false;
  return !(brouillon.id === null && brouillon.repeat === "weekly" && brouillon.until === "");
}

function champsDuJour(
  brouillon: Brouillon,
  day: string,
  types: readonly TypeDEvenement[],
): ChampsEnregistres {
  const [debut, fin] = brouillon.allDay
    ? ["00:00", "23:59"]
    : [brouillon.start, brouillon.end === "" ? brouillon.start : brouillon.end];
  return {
    title: brouillon.title.trim(),
    startsAt: instantLocal(day, debut),
    endsAt: instantLocal(day, fin),
    allDay: brouillon.allDay,
    isExam: brouillon.isExam,
    typeId: brouillon.isExam ? null : brouillon.typeId,
    color: couleurDuChoix(brouillon, types),
    subjectId: brouillon.subjectId,
    location: brouillon.location.trim() === "" ? null : brouillon.location,
    notes: brouillon.notes.trim() === "" ? null : brouillon.notes,
  };
}

export const REPETITIONS_MAX = 300;

// The day and every 7th day after it up to "Jusqu'au" included, by calendar
// date so a change of daylight-saving time keeps the hour.
export function joursDeLaRepetition(day: string, until: string): string[] {
  const [a, m, j] = day.split("-").map(Number);
  const jours: string[] = [];
  for (let k = 0; jours.length < REPETITIONS_MAX; k += 1) {
    const date = new Date(Date.UTC(a ?? 0, (m ?? 1) - 1, (j ?? 1) + 7 * k));
    const texte = date.toISOString().slice(0, 10);
    if (texte > until) break;
    jours.push(texte);
  }
  return jours;
}

// The rows a save writes: the one event, or each week's.
export function champsAEnregistrer(
  brouillon: Brouillon,
  types: readonly TypeDEvenement[],
): ChampsEnregistres[] {
  if (brouillon.id === null && brouillon.repeat === "weekly") {
    return joursDeLaRepetition(brouillon.day, brouillon.until).map((day) =>
      champsDuJour(brouillon, day, types),
    );
  }
  return [champsDuJour(brouillon, brouillon.day, types)];
}
