// The snapshot: every row and journalled meta entry of this database, written
// once, so that a device joining later also receives what was never journalled.

import { CLE_INSTANTANE } from "./fenetres";
import { cleEntree, partiesDeCleLigne } from "./horloges";
import { entreesDe, META_JOURNALISEES } from "./metaJournalisee";
import type { NoyauLien } from "./noyau";
import {
  operationDel,
  operationMeta,
  operationPut,
  type Operation,
  type ValeurJson,
  type WriteOp,
} from "./operations";
import { ligneAuVersion, versionDeLigne } from "./versions";

export async function publierInstantane(noyau: NoyauLien): Promise<number> {
  if (noyau.estFenetreSecondaire) return 0;
  if ((await noyau.base.getMeta(CLE_INSTANTANE)) === noyau.moi.id) return 0;
  const horloges = await noyau.horloges.rafraichir();
  const metas = new Map<string, ValeurJson | undefined>();
  for (const cle of META_JOURNALISEES.keys()) metas.set(cle, await noyau.base.getMeta(cle));
  // Read while the rows are reloaded, a table would look empty here, and
  // every row of it with a clock would travel as deleted.
  await noyau.base.pret?.();

  const ops: Operation[] = [];
  const normalisees: WriteOp[] = [];
  for (const table of noyau.catalogue.keys()) {
    for (const row of noyau.base.lignes(table)) {
      if (typeof row.id !== "string") continue;
      const at = versionDeLigne(row) ?? 1;
      const envoyee = ligneAuVersion(row, at);
      // A row whose version cannot be read travels with version 1; this device
      // takes the same form so that both ends hold the same row.
      if (envoyee !== row) normalisees.push({ kind: "put", table, row: envoyee });
      ops.push(operationPut(table, envoyee, at));
    }
  }
  for (const [cle, genre] of META_JOURNALISEES) {
    for (const { entree, valeur } of entreesDe(genre, metas.get(cle))) {
      ops.push(operationMeta(cle, entree, valeur, horloges.get(cleEntree(cle, entree)) || 1));
    }
  }
  for (const [cle, t] of horloges.entrees()) {
    const parties = partiesDeCleLigne(cle);
    if (!parties || !noyau.catalogue.has(parties.table)) continue;
    if (noyau.base.ligne(parties.table, parties.id) === undefined) {
      ops.push(operationDel(parties.table, parties.id, t));
    }
  }
  if (normalisees.length > 0) await noyau.base.appliquer(normalisees);
  await noyau.ecrirePaquets(ops);
  await noyau.base.setMetaBrut(CLE_INSTANTANE, noyau.moi.id);
  return ops.length;
}
