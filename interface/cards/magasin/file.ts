// The day's study queue and its reports, over this window's store.

import { buildStudyQueue as fileDesDonnees, type QueueOptions } from "../queue/build";
import { plafondsDuJour as rapportDesDonnees, type RapportPlafonds } from "../queue/caps";
import type { QueueItem } from "../queue/items";
import type { Portee } from "../cartesIndex";
import { comptesParTranche as comptesDesDonnees, difficultyBand, type Tranche } from "../tranches";
import { donneesDuMagasin } from "./donnees";
import { lireEnterrees } from "./enterrees";

export type { QueueItem, QueueOptions, RapportPlafonds, Tranche };
export { difficultyBand };

// Asynchronous only for the "enterrees" entry, which lives in the database.
export async function buildStudyQueue(options: QueueOptions = {}): Promise<QueueItem[]> {
  const enterrees = options.sansEnterrement === true ? undefined : await lireEnterrees();
  return fileDesDonnees(donneesDuMagasin(enterrees), options, new Date());
}

export function plafondsDuJour(deckId?: string | null): RapportPlafonds {
  return rapportDesDonnees(donneesDuMagasin(), deckId, new Date());
}

export function comptesParTranche(portee: Portee): {
  parTranche: Record<Tranche, number>;
  parTrancheDues: Record<Tranche, number>;
} {
  return comptesDesDonnees(donneesDuMagasin(), portee, new Date());
}
