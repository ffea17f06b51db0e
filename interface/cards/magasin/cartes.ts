// Card operations on this window's store: suspending, starting over, the next
// due time, catching up on a backlog, and the leech list.

import { cartesMaudites, type CarteMaudite } from "../leeches";
import { nextDue, type ProchaineEcheance } from "../prochaineEcheance";
import { repartirDeZeroEcritures } from "../repartir";
import { etalerLeRetardEcritures, reporterEcheancesEcritures } from "../retard";
import { suspendCardEcritures, suspendNoteEcritures } from "../suspension";
import { appliquerEcritures } from "../../store/appliquerEcritures";
import { donneesDuMagasin } from "./donnees";

export type { CarteMaudite, ProchaineEcheance };

export async function suspendCardLocal(cardId: string, suspendue: boolean): Promise<boolean> {
  const ecritures = suspendCardEcritures(donneesDuMagasin(), cardId, suspendue);
  if (!ecritures) return false;
  await appliquerEcritures(ecritures);
  return true;
}

// The number of cards whose flag changed.
export async function suspendNoteLocal(noteId: string, suspendue: boolean): Promise<number> {
  const ecritures = suspendNoteEcritures(donneesDuMagasin(), noteId, suspendue);
  await appliquerEcritures(ecritures);
  return ecritures.length;
}

export async function repartirDeZero(cardId: string): Promise<boolean> {
  const ecritures = repartirDeZeroEcritures(donneesDuMagasin(), cardId, new Date());
  if (!ecritures) return false;
  await appliquerEcritures(ecritures);
  return true;
}

export function nextDueLocal(deckId?: string | null): ProchaineEcheance {
  return nextDue(donneesDuMagasin(), deckId, new Date());
}

// Both answer the number of cards moved.
export async function etalerLeRetard(portee: { deckId?: string | null }, jours: number): Promise<number> {
  const ecritures = etalerLeRetardEcritures(donneesDuMagasin(), portee, jours, new Date());
  await appliquerEcritures(ecritures);
  return ecritures.length;
}

export async function reporterEcheances(portee: { deckId?: string | null }, jours: number): Promise<number> {
  const ecritures = reporterEcheancesEcritures(donneesDuMagasin(), portee, jours);
  await appliquerEcritures(ecritures);
  return ecritures.length;
}

export function cartesMauditesLocal(): CarteMaudite[] {
  return cartesMaudites(donneesDuMagasin(), new Date());
}
