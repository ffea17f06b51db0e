// Recording local changes: each write or meta change becomes an operation,
// stamped so that it comes after everything this device knows of its key.

import { cleEntree, cleLigne } from "./horloges";
import { entreesChangees, META_JOURNALISEES } from "./metaJournalisee";
import type { NoyauLien } from "./noyau";
import { operationDel, operationMeta, operationPut, type ValeurJson, type WriteOp } from "./operations";
import { lireInstant, versionDeLigne } from "./versions";

export async function noterEcritures(noyau: NoyauLien, ecritures: readonly WriteOp[]): Promise<void> {
  const horloges = await noyau.horloges.charger();
  const { horloge, tampon } = noyau;
  for (const ecriture of ecritures) {
    if (ecriture.kind === "put") {
      const at = versionDeLigne(ecriture.row) ?? horloge.tic();
      horloge.observer(at);
      // Marked: before it is stored, the put is checked against the deletion
      // clock of its row (see Tampon.reestampiller).
      tampon.ajouter(operationPut(ecriture.table, ecriture.row, at), true);
    } else {
      const vu = lireInstant(ecriture.vu);
      const at = vu === null ? horloge.tic() : horloge.ticApres(vu);
      tampon.ajouter(operationDel(ecriture.table, ecriture.id, at), true);
      horloges.lever(cleLigne(ecriture.table, ecriture.id), at);
    }
  }
}

export async function noterMeta(
  noyau: NoyauLien,
  cle: string,
  ancien: ValeurJson | undefined,
  nouveau: ValeurJson | undefined,
): Promise<number> {
  const genre = META_JOURNALISEES.get(cle);
  if (!genre) return 0;
  const entrees = entreesChangees(genre, ancien, nouveau);
  if (entrees.length === 0) return 0;
  const horloges = await noyau.horloges.charger();
  for (const { entree, valeur } of entrees) {
    const k = cleEntree(cle, entree);
    const at = noyau.horloge.ticApres(horloges.get(k));
    noyau.tampon.ajouter(operationMeta(cle, entree, valeur, at), true);
    horloges.lever(k, at);
  }
  return entrees.length;
}
