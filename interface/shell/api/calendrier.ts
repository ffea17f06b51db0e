// Calendar events and event types for the screens.

import type { Row } from "../../store/catalogue";
import { enMasse, removeRow, vivantes, writeRow } from "../../store/ecriture";
import { nouvelId } from "../../store/identifiants";
import {
  champsDonnes,
  ecrireSiVivante,
  instant,
  OK,
  parPosition,
  position,
  texteOuNul,
  type Ok,
} from "../../store/lectures";

export const COULEUR_DE_TYPE = "#3f51b5";
const POSITION_DE_TYPE = 9999;

export interface Evenement {
  id: string;
  title: string;
  startsAt: string | null;
  endsAt: string | null;
  allDay: boolean;
  isExam: boolean;
  subjectId: string | null;
  typeId: string | null;
  color: string | null;
  location: string | null;
  notes: string | null;
  googleId: string | null;
}

export type ChampsEvenement = Partial<Omit<Evenement, "id" | "googleId">>;

const COLONNES_EVENEMENT: Record<keyof ChampsEvenement, string> = {
  title: "title",
  startsAt: "starts_at",
  endsAt: "ends_at",
  allDay: "all_day",
  isExam: "is_exam",
  subjectId: "subject_id",
  typeId: "type_id",
  color: "color",
  location: "location",
  notes: "notes",
};

function evenement(ligne: Row): Evenement {
  return {
    id: ligne.id,
    title: typeof ligne.title === "string" ? ligne.title : "",
    startsAt: texteOuNul(ligne.starts_at),
    endsAt: texteOuNul(ligne.ends_at),
    allDay: ligne.all_day === true,
    isExam: ligne.is_exam === true,
    subjectId: texteOuNul(ligne.subject_id),
    typeId: texteOuNul(ligne.type_id),
    color: texteOuNul(ligne.color),
    location: texteOuNul(ligne.location),
    notes: texteOuNul(ligne.notes),
    googleId: texteOuNul(ligne.google_id),
  };
}

type Moment = string | number | Date;
const enInstant = (moment: Moment) =>
  moment instanceof Date ? moment.getTime() : typeof moment === "number" ? moment : instant(moment);

// Events starting between the two moments, both included.
export async function listEvents(from: Moment, to: Moment): Promise<{ events: Evenement[] }> {
  const [debut, fin] = [enInstant(from), enInstant(to)];
  const events = vivantes("calendar_events")
    .filter((ligne) => {
      const depart = instant(ligne.starts_at);
      return depart >= debut && depart <= fin;
    })
    .sort((a, b) => instant(a.starts_at) - instant(b.starts_at))
    .map(evenement);
  return { events };
}

function nouvelEvenement(champs: ChampsEvenement): Promise<Row> {
  return writeRow("calendar_events", nouvelId(), {
    all_day: false,
    is_exam: false,
    subject_id: null,
    type_id: null,
    color: null,
    location: null,
    notes: null,
    ends_at: null,
    ...champsDonnes(COLONNES_EVENEMENT, champs),
    google_id: null,
  });
}

export async function createEvent(champs: ChampsEvenement): Promise<Evenement> {
  return evenement(await nouvelEvenement(champs));
}

export async function createEventsBulk(liste: readonly ChampsEvenement[]): Promise<{ created: number }> {
  await enMasse(async () => {
    for (const champs of liste) await nouvelEvenement(champs);
  });
  return { created: liste.length };
}

export async function updateEvent(id: string, changements: ChampsEvenement): Promise<Ok> {
  const patch = champsDonnes(COLONNES_EVENEMENT, changements);
  if (Object.keys(patch).length > 0) await ecrireSiVivante("calendar_events", id, patch);
  return OK;
}

export async function deleteEvent(id: string): Promise<Ok> {
  await removeRow("calendar_events", String(id));
  return OK;
}

export interface TypeEvenement {
  id: string;
  name: string;
  color: string;
  position: number;
}

function typeEvenement(ligne: Row): TypeEvenement {
  const couleur = ligne.color;
  return {
    id: ligne.id,
    name: typeof ligne.name === "string" ? ligne.name : "",
    color: typeof couleur === "string" && couleur !== "" ? couleur : COULEUR_DE_TYPE,
    position: position(ligne),
  };
}

export async function listEventTypes(): Promise<{ types: TypeEvenement[] }> {
  return { types: parPosition(vivantes("event_types")).map(typeEvenement) };
}

export interface ChampsTypeEvenement {
  name?: string;
  color?: string | null;
  position?: number | null;
}

export async function createEventType({
  name,
  color,
  position,
}: ChampsTypeEvenement): Promise<TypeEvenement> {
  const ligne = await writeRow("event_types", nouvelId(), {
    name: name ?? "",
    color: color || COULEUR_DE_TYPE,
    position: position ?? POSITION_DE_TYPE,
  });
  return typeEvenement(ligne);
}

export async function updateEventType(id: string, changements: ChampsTypeEvenement): Promise<Ok> {
  const patch = champsDonnes({ name: "name", color: "color", position: "position" }, changements);
  if (Object.keys(patch).length > 0) await ecrireSiVivante("event_types", id, patch);
  return OK;
}

export async function deleteEventType(id: string): Promise<Ok> {
  await removeRow("event_types", String(id));
  return OK;
}
