// The schedule chain: one card, rated "Bien" at every due time without fuzz,
// showing how far apart the reviews of a well-known card drift.

import { createEmptyCard, Rating, type Card } from "ts-fsrs";
import { planificateur } from "./scheduler";
import { UN_JOUR_MS } from "./temps";

export interface Palier {
  jours: number;
  cumul: number;
}

export interface ChaineDeRappels {
  paliers: Palier[];
  suivant: number | null;
  rappelsParAn: number;
}

const DEPART = Date.UTC(2026, 0, 5, 8, 0, 0);
const NOTATIONS_MAX = 60;
const UN_AN_JOURS = 365;

export function scheduleChain(retention: number, steps: number): ChaineDeRappels {
  const f = planificateur(retention, false);
  const paliers: Palier[] = [];
  let suivant: number | null = null;
  let rappelsParAn = 0;
  let carte: Card = createEmptyCard(new Date(DEPART));
  let quand = DEPART;
  for (let n = 0; n < NOTATIONS_MAX; n++) {
    const { card } = f.next(carte, new Date(quand), Rating.Good);
    const joursDepuisDepart = (quand - DEPART) / UN_JOUR_MS;
    if (n > 0 && joursDepuisDepart <= UN_AN_JOURS) rappelsParAn++;
    const intervalle = (card.due.getTime() - quand) / UN_JOUR_MS;
    if (intervalle >= 1 && suivant === null) {
      const palier = {
        jours: Math.max(1, Math.round(intervalle)),
        cumul: Math.round((card.due.getTime() - DEPART) / UN_JOUR_MS),
      };
      if (paliers.length < steps && palier.cumul <= UN_AN_JOURS + 1) paliers.push(palier);
      else suivant = palier.jours;
    }
    if (joursDepuisDepart > UN_AN_JOURS && suivant !== null) break;
    carte = card;
    quand = card.due.getTime();
  }
  return { paliers, suivant, rappelsParAn };
}
