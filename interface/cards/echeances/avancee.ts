// Bringing cards back before a deadline: the cards of some decks that would
// come back after the date are given days between tomorrow and the date,
// within the smallest daily review cap of those decks. Only `due` moves:
// memory state, counters and history stay as they are.

import { parcourirLaPortee } from "../cartesIndex";
import type { DonneesCartes, Ecriture } from "../lignes";
import { studySettingsFor } from "../settings";
import { instant, joursLocauxEntre } from "../temps";
import { difficultyBand } from "../tranches";
import { estDateLocale } from "./entrees";

export interface ResultatAvancee {
  avancees: number;
  refusees: number;
  joursRestants: number;
  parJour: number;
  neuves: number;
  neuvesParJour: number;
  tenable: boolean;
}

export const RESULTAT_NUL: Readonly<ResultatAvancee> = Object.freeze({
  avancees: 0,
  refusees: 0,
  joursRestants: 0,
  parJour: 0,
  neuves: 0,
  neuvesParJour: 0,
  tenable: true,
});

export type DonneesAvancee = Pick<DonneesCartes, "decks" | "notes" | "cards" | "study_config" | "index">;

// Due times already given in this run, by card id: a later date of the same
// run reads them instead of the rows, which are written only at the end.
export type EcheancesPosees = Map<string, string>;

// Local midnight of a "YYYY-MM-DD" date, or null when it names no day.
export function jourDeLaDate(date: string): Date | null {
  const jour = date.slice(0, 10);
  if (!estDateLocale(jour)) return null;
  return new Date(Number(jour.slice(0, 4)), Number(jour.slice(5, 7)) - 1, Number(jour.slice(8, 10)));
}

// The smallest cap among the decks' effective settings; null when none caps.
function plusPetitPlafond(
  donnees: DonneesAvancee,
  decks: readonly string[],
  cle: "revisionsParJour" | "nouvellesParJour",
): number | null {
  let plafond: number | null = null;
  for (const deck of decks) {
    const valeur = studySettingsFor(donnees, deck)[cle];
    if (valeur !== null && (plafond === null || valeur < plafond)) plafond = valeur;
  }
  return plafond;
}

// How many late cards each day takes: passes that give one card to every day
// still below its capacity, first day first, until the cards run out or a
// pass places none. `places` is each day's room (null: no limit).
export function repartition(enRetard: number, places: readonly (number | null)[]): number[] {
  const comptes = places.map(() => 0);
  let reste = enRetard;
  while (reste > 0) {
    let posees = 0;
    for (let j = 0; j < places.length && reste > 0; j++) {
      const place = places[j];
      if (place !== null && place !== undefined && comptes[j]! >= place) continue;
      comptes[j]!++;
      posees++;
      reste--;
    }
    if (posees === 0) break;
  }
  return comptes;
}

export function avancerAvant(
  donnees: DonneesAvancee,
  decks: readonly string[],
  date: string,
  maintenant: Date,
  posees: EcheancesPosees = new Map(),
): ResultatAvancee {
  const butoir = jourDeLaDate(date);
  if (decks.length === 0 || butoir === null) return { ...RESULTAT_NUL };
  const joursRestants = joursLocauxEntre(maintenant, butoir);
  if (joursRestants <= 0) return { ...RESULTAT_NUL };

  const finDuButoir = new Date(butoir.getFullYear(), butoir.getMonth(), butoir.getDate(), 23, 59, 59, 999);
  const plafondRevisions = plusPetitPlafond(donnees, decks, "revisionsParJour");
  const plafondNouvelles = plusPetitPlafond(donnees, decks, "nouvellesParJour");

  let neuves = 0;
  const enRetard: { id: string; due: number }[] = [];
  // Reviews of these decks already due on each day left count against its
  // cap: a day filled by an earlier run has no room for the cards it refused.
  const charges = Array.from({ length: joursRestants }, () => 0);
  const demain = new Date(
    maintenant.getFullYear(),
    maintenant.getMonth(),
    maintenant.getDate() + 1,
  ).getTime();
  parcourirLaPortee(donnees, { deckIds: decks }, (carte) => {
    if (carte.suspended === true) return;
    if (difficultyBand(carte) === "nouvelle") {
      neuves++;
      return;
    }
    const due = instant(posees.get(carte.id) ?? carte.due);
    if (due > finDuButoir.getTime()) enRetard.push({ id: carte.id, due });
    else if (due >= demain) charges[joursLocauxEntre(maintenant, new Date(due)) - 1]!++;
  });
  // The card that would come back last is brought back first.
  enRetard.sort((a, b) => b.due - a.due || (a.id < b.id ? -1 : a.id > b.id ? 1 : 0));

  const places = charges.map((charge) =>
    plafondRevisions === null ? null : Math.max(0, plafondRevisions - charge),
  );
  const parJourCompte = repartition(enRetard.length, places);
  let k = 0;
  parJourCompte.forEach((compte, j) => {
    const jour = new Date(maintenant.getFullYear(), maintenant.getMonth(), maintenant.getDate() + j + 1, 4);
    const iso = jour.toISOString();
    for (let i = 0; i < compte; i++) posees.set(enRetard[k++]!.id, iso);
  });

  const avancees = k;
  const refusees = enRetard.length - avancees;
  const neuvesParJour = neuves === 0 ? 0 : Math.ceil(neuves / joursRestants);
  return {
    avancees,
    refusees,
    joursRestants,
    parJour: Math.ceil(avancees / joursRestants),
    neuves,
    neuvesParJour,
    tenable: refusees === 0 && (plafondNouvelles === null || neuvesParJour <= plafondNouvelles),
  };
}

export function ecrituresDesEcheances(posees: EcheancesPosees): Ecriture[] {
  return [...posees].map(([id, due]) => ({ kind: "put", table: "cards", id, patch: { due } }));
}

// `pullForwardBefore` over rows: the result and the card writes.
export function pullForwardBefore(
  donnees: DonneesAvancee,
  decks: readonly string[],
  date: string,
  maintenant: Date,
): { resultat: ResultatAvancee; ecritures: Ecriture[] } {
  const posees: EcheancesPosees = new Map();
  const resultat = avancerAvant(donnees, decks, date, maintenant, posees);
  return { resultat, ecritures: ecrituresDesEcheances(posees) };
}
