// Deck deadlines over this window's store: reading them, setting and
// removing one, and bringing cards back before their dates.

import { localDB } from "../../store/localDB";
import type { Row } from "../../store/catalogue";
import { appliquerEcritures } from "../../store/appliquerEcritures";
import type { Table } from "../lignes";
import {
  applyAllDeadlines as appliquerToutes,
  applyDeadlineOf as appliquerUne,
  type ApplicationDUneDate,
  type DonneesEcheances,
} from "../echeances/application";
import { pullForwardBefore, type ResultatAvancee } from "../echeances/avancee";
import { decksOfTarget } from "../echeances/cibles";
import {
  deckDeadlineDates as datesDesDecks,
  listDeadlines as entrees,
  removeDeadlineEcritures,
  setDeadlineEcritures,
  type DeckDeadlineRow,
  type EntreeEcheance,
  type PorteeEcheance,
} from "../echeances/entrees";
import {
  caseCocheeParDefaut,
  gesteDExamen,
  indiceDeLaCaseExamen,
  type EvenementEnregistre,
} from "../echeances/examen";
import { donneesDuMagasin } from "./donnees";

export type { ApplicationDUneDate, EntreeEcheance, EvenementEnregistre, PorteeEcheance, ResultatAvancee };

// Rows of the store reach these functions as their loosely typed shapes:
// every reader checks the kind of each value it uses.
function table<T>(nom: string): Table<T> {
  return localDB.tableSync(nom) as ReadonlyMap<string, Row> as unknown as Table<T>;
}

function donnees(): DonneesEcheances {
  return {
    ...donneesDuMagasin(),
    deck_deadlines: table<DeckDeadlineRow>("deck_deadlines"),
    documents: table("documents"),
  };
}

export function listDeadlines(): EntreeEcheance[] {
  return entrees(table<DeckDeadlineRow>("deck_deadlines"));
}

export function deckDeadlineDates(): Map<string, string> {
  return datesDesDecks(table<DeckDeadlineRow>("deck_deadlines"));
}

export async function setDeadline(portee: PorteeEcheance, cible: string, date: string): Promise<void> {
  await appliquerEcritures(
    setDeadlineEcritures(table<DeckDeadlineRow>("deck_deadlines"), portee, cible, date),
  );
}

export async function removeDeadline(portee: PorteeEcheance, cible: string): Promise<void> {
  await appliquerEcritures(removeDeadlineEcritures(table<DeckDeadlineRow>("deck_deadlines"), portee, cible));
}

export function decksOfTargetLocal(portee: PorteeEcheance, cible: string): string[] {
  return decksOfTarget(donnees(), portee, cible);
}

export async function pullForwardBeforeLocal(
  decks: readonly string[],
  date: string,
  now: number = Date.now(),
): Promise<ResultatAvancee> {
  const { resultat, ecritures } = pullForwardBefore(donnees(), decks, date, new Date(now));
  await appliquerEcritures(ecritures);
  return resultat;
}

export async function applyDeadlineOf(
  portee: PorteeEcheance,
  cible: string,
  date: string,
  now: number = Date.now(),
): Promise<ResultatAvancee> {
  const { resultat, ecritures } = appliquerUne(donnees(), portee, cible, date, new Date(now));
  await appliquerEcritures(ecritures);
  return resultat;
}

// Run when a review session opens and when the planning page loads. Every
// card it moves is written in one bulk write.
export async function applyAllDeadlines(now: number = Date.now()): Promise<ApplicationDUneDate[]> {
  const { applications, ecritures } = appliquerToutes(donnees(), new Date(now));
  await appliquerEcritures(ecritures);
  return applications;
}

// The event form's box "Réviser mes cartes avant l'épreuve" (null: a new event).
export function caseExamenCochee(evenementId: string | null): boolean {
  return caseCocheeParDefaut(evenementId, listDeadlines());
}

export function indiceExamen(subjectId: string, date: string): string {
  return indiceDeLaCaseExamen(decksOfTargetLocal("matiere", subjectId).length, date);
}

// After an event is saved: the exam's deadline set and applied, or removed.
// The result of the cards brought forward, when there was a deadline to set.
export async function enregistrerEcheanceDExamen(
  evenement: EvenementEnregistre,
  cochee: boolean,
  existait: boolean,
  now: number = Date.now(),
): Promise<ResultatAvancee | null> {
  const geste = gesteDExamen(evenement, cochee, existait);
  if (geste?.kind === "poser") {
    await setDeadline("examen", evenement.id, geste.date);
    return applyDeadlineOf("examen", evenement.id, geste.date, now);
  }
  if (geste?.kind === "retirer") await removeDeadline("examen", evenement.id);
  return null;
}
