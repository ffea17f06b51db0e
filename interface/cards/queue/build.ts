// The day's study queue.

import type { Portee } from "../cartesIndex";
import { notesEnterrees } from "../enterrees";
import { studySettingsFor } from "../settings";
import { filtreTranches } from "../tranches";
import { instantDe } from "../temps";
import type { DonneesCartes } from "../lignes";
import { candidats, parEcheance, premiersDus, type Candidat } from "./candidates";
import { enterrer } from "./burying";
import { journauxDeLaPortee, plafondsRestants } from "./caps";
import { quotaExamen } from "./examQuota";
import { journauxDuJour, notesNoteesAujourdhui } from "./journalDuJour";
import { melanger, ordonnerSeance, type Aleatoire } from "./ordering";
import { queueItems, type QueueItem } from "./items";
import { melangeDeTousLesDecks, premiersDusDeTousLesDecks, type Parcours } from "./parcoursEcheances";

export interface QueueOptions {
  deckId?: string | null;
  deckIds?: readonly string[] | null;
  limit?: number;
  cram?: boolean;
  shuffle?: boolean;
  tranches?: Iterable<string> | null;
  sansEnterrement?: boolean;
}

export const LIMITE_PAR_DEFAUT = 50;
export const LIMITE_MAX = 500;

function limite(valeur: number | undefined): number {
  if (typeof valeur !== "number" || !Number.isFinite(valeur)) return LIMITE_PAR_DEFAUT;
  return Math.min(LIMITE_MAX, Math.max(0, Math.floor(valeur)));
}

function plusPetit(a: number | null, b: number | null): number | null {
  if (a === null) return b;
  if (b === null) return a;
  return Math.min(a, b);
}

function enterrement(parcours: Parcours, liste: Candidat[]): Candidat[] {
  return enterrer(liste, {
    enterrees: parcours.enterrees,
    noteesAujourdhui: parcours.noteesAujourdhui,
    enterrerLesSoeurs: parcours.uneParNote,
  });
}

export function buildStudyQueue(
  donnees: DonneesCartes,
  options: QueueOptions,
  maintenant: Date,
  aleatoire?: Aleatoire,
): QueueItem[] {
  const portee: Portee = { deckId: options.deckId, deckIds: options.deckIds };
  const reglages = studySettingsFor(donnees, options.deckId);
  const max = limite(options.limit);
  const cram = options.cram === true;
  const shuffle = options.shuffle === true;
  const journaux = journauxDuJour(donnees, maintenant);
  const avecEnterrement = options.sansEnterrement !== true;
  // Sibling burying keeps a note to one card a day in the normal queue; cram
  // ("Réviser à nouveau") is the way back to what was studied today.
  const uneParNote = avecEnterrement && !cram && reglages.enterrerLesSoeurs;
  const parcours: Parcours = {
    cram,
    tranches: filtreTranches(options.tranches),
    present: instantDe(maintenant),
    enterrees: avecEnterrement ? notesEnterrees(donnees.enterrees, maintenant) : new Set(),
    noteesAujourdhui: uneParNote ? notesNoteesAujourdhui(journaux, donnees.cards) : new Set(),
    uneParNote,
  };
  const lesCandidats = () => candidats(donnees, portee, parcours, parcours.present);

  if (shuffle) {
    if (!options.deckId && !options.deckIds && donnees.index)
      return queueItems(donnees, melangeDeTousLesDecks(donnees, parcours, max, aleatoire), maintenant);
    const liste = enterrement(parcours, lesCandidats());
    return queueItems(donnees, melanger(liste, aleatoire, max).slice(0, max), maintenant);
  }

  let nouvellesPermises: number | null = null;
  let revisionsPermises: number | null = null;
  if (!cram) {
    const restants = plafondsRestants(reglages, journauxDeLaPortee(donnees, portee, journaux));
    const quota = options.deckId ? quotaExamen(donnees, options.deckId, maintenant) : null;
    nouvellesPermises = plusPetit(restants.nouvelles, quota);
    revisionsPermises = restants.revisions;
  }
  const combien = (permises: number | null) => Math.min(max, permises ?? max);
  const nbRevisions = combien(revisionsPermises);
  const nbNouvelles = combien(nouvellesPermises);

  let revisions: Candidat[];
  let nouvelles: Candidat[];
  if (!options.deckId && !options.deckIds && donnees.index) {
    ({ revisions, nouvelles } = premiersDusDeTousLesDecks(donnees, parcours, nbRevisions, nbNouvelles));
  } else {
    const liste = avecEnterrement ? enterrement(parcours, lesCandidats()) : lesCandidats();
    revisions = premiersDus(
      liste.filter((c) => c.carte.state !== "new"),
      nbRevisions,
    );
    nouvelles = premiersDus(
      liste.filter((c) => c.carte.state === "new"),
      nbNouvelles,
    );
  }
  const retenues = [...revisions, ...nouvelles].sort(parEcheance).slice(0, max);
  return queueItems(donnees, ordonnerSeance(retenues, reglages.ordreSeance, aleatoire), maintenant);
}
