// The day's study queue and its reports, over this window's store.

import { buildStudyQueue, type QueueOptions } from "../queue/build";
import { plafondsDuJour, type RapportPlafonds } from "../queue/caps";
import type { QueueItem } from "../queue/items";
import type { Portee } from "../cartesIndex";
import { comptesParTranche, difficultyBand, type Tranche } from "../tranches";
import { donneesDuMagasin } from "./donnees";
import { lireEnterrees } from "./enterrees";

export type { QueueItem, QueueOptions, RapportPlafonds, Tranche };
export { difficultyBand };

// Asynchronous only for the "enterrees" entry, which lives in the database.
export async function buildStudyQueueLocal(options: QueueOptions = {}): Promise<QueueItem[]> {
  const enterrees = options.sansEnterrement === true ? undefined : await lireEnterrees();
  return buildStudyQueue(donneesDuMagasin(enterrees), options, new Date());
}

export function plafondsDuJourLocal(deckId?: string | null): RapportPlafonds {
  return plafondsDuJour(donneesDuMagasin(), deckId, new Date());
}

export function comptesParTrancheLocal(portee: Portee): {
  parTranche: Record<Tranche, number>;
  parTrancheDues: Record<Tranche, number>;
} {
  return comptesParTranche(donneesDuMagasin(), portee, new Date());
}
