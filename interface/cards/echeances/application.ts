// Applying every deadline at once (when a review session opens, or the
// planning page loads): one distribution per date, over the decks of every
// deadline of that date, so decks due the same day share one capacity.

import { vivante, type Ecriture, type Table } from "../lignes";
import { instant, jourLocal } from "../temps";
import {
  avancerAvant,
  ecrituresDesEcheances,
  RESULTAT_NUL,
  type DonneesAvancee,
  type ResultatAvancee,
} from "./avancee";
import { decksOfTarget, type DonneesCibles } from "./cibles";
import { listDeadlines, type DeckDeadlineRow, type EntreeEcheance, type PorteeEcheance } from "./entrees";

export type DonneesEcheances = DonneesAvancee &
  DonneesCibles & {
    deck_deadlines: Table<DeckDeadlineRow>;
  };

export interface ApplicationDUneDate {
  date: string;
  decks: string[];
  resultat: ResultatAvancee;
}

// An exam's deadline follows the exam: the local day of its start, or the
// stored date when the event is gone or has no readable start.
export function dateEffective(
  donnees: Pick<DonneesCibles, "calendar_events">,
  entree: EntreeEcheance,
): string {
  if (entree.portee !== "examen") return entree.date;
  const debut = instant(vivante(donnees.calendar_events, entree.cibleId)?.starts_at);
  return Number.isNaN(debut) ? entree.date : jourLocal(new Date(debut));
}

export function applyDeadlineOf(
  donnees: DonneesEcheances,
  portee: PorteeEcheance,
  cible: string,
  date: string,
  maintenant: Date,
): { resultat: ResultatAvancee; ecritures: Ecriture[] } {
  const decks = decksOfTarget(donnees, portee, cible);
  if (decks.length === 0) return { resultat: { ...RESULTAT_NUL }, ecritures: [] };
  const posees = new Map<string, string>();
  const resultat = avancerAvant(donnees, decks, date, maintenant, posees);
  return { resultat, ecritures: ecrituresDesEcheances(posees) };
}

// Dates are taken earliest first, each seeing the due times the earlier ones
// gave; a card is written once, with its final due time.
export function applyAllDeadlines(
  donnees: DonneesEcheances,
  maintenant: Date,
): { applications: ApplicationDUneDate[]; ecritures: Ecriture[] } {
  const aujourdhui = jourLocal(maintenant);
  const parDate = new Map<string, Set<string>>();
  for (const entree of listDeadlines(donnees.deck_deadlines)) {
    const date = dateEffective(donnees, entree);
    if (date < aujourdhui) continue;
    const decks = parDate.get(date) ?? new Set<string>();
    for (const deck of decksOfTarget(donnees, entree.portee, entree.cibleId)) decks.add(deck);
    parDate.set(date, decks);
  }
  const posees = new Map<string, string>();
  const applications = [...parDate]
    .sort(([a], [b]) => (a < b ? -1 : a > b ? 1 : 0))
    .map(([date, ensemble]) => {
      const decks = [...ensemble].sort();
      return { date, decks, resultat: avancerAvant(donnees, decks, date, maintenant, posees) };
    });
  return { applications, ecritures: ecrituresDesEcheances(posees) };
}
