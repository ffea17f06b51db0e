// The engine over the local store: rows read from the store's memory, remote
// writes through `appliquerDistant`, meta through the store's per-key chains.

import { CATALOGUE, type Row } from "../store/catalogue";
import type { WriteOp as EcritureDuMagasin } from "../store/backend";
import type { Magasin } from "../store/moteur";
import { catalogueLien, type BaseLien, type CatalogueLien } from "./contrats";
import type { DeviceLink } from "./lien-appareil";
import { META_JOURNALISEES } from "./meta-journalisee";
import type { Ligne, ValeurJson, WriteOp } from "./operations";

export function catalogueDuMagasin(): CatalogueLien {
  return catalogueLien(CATALOGUE);
}

// Rows whose `deleted_at` is set are ignored by every reader, the engine too.
function visible(row: Row | undefined): Ligne | undefined {
  return row && (row.deleted_at === null || row.deleted_at === undefined) ? row : undefined;
}

export type MagasinDuLien = Pick<
  Magasin,
  "localDB" | "appliquerDistant" | "setMetaDistante" | "modifierMetaDistante"
>;

export function baseDuMagasin(magasin: MagasinDuLien): BaseLien {
  return {
    ligne: (table, id) => visible(magasin.localDB.getSync(table, id)),
    lignes: (table) => magasin.localDB.getAllSync(table).filter((row) => visible(row) !== undefined),
    // Every put the engine hands over carries a text id (checked on receipt,
    // or taken from the store itself).
    appliquer: (ops: readonly WriteOp[]) => magasin.appliquerDistant(ops as readonly EcritureDuMagasin[]),
    getMeta: (cle) => magasin.localDB.getMeta(cle),
    setMetaBrut: (cle, valeur) => magasin.setMetaDistante(cle, valeur),
    modifierMetaBrut: (cle, modifier) => magasin.modifierMetaDistante(cle, modifier),
  };
}

export interface ObservateursDuLien {
  ecritures: (ops: WriteOp[]) => void;
  meta: (cle: string, ancienne: ValeurJson | undefined, nouvelle: ValeurJson | undefined) => void;
  cles: readonly string[];
}

// The hooks to install on the store (`observerLesEcritures`, `observerLaMeta`).
// They return at once: the store awaits its meta observer inside the key's
// chain, and a pull waiting on that same chain while the engine's queue
// waits on the pull would never finish.
export function observateursDuLien(lien: DeviceLink): ObservateursDuLien {
  const signaler = (raison: unknown) => console.error("[sync] journal local", raison);
  return {
    ecritures: (ops) => void lien.noterEcritures(ops).catch(signaler),
    meta: (cle, ancienne, nouvelle) => void lien.noterMeta(cle, ancienne, nouvelle).catch(signaler),
    cles: [...META_JOURNALISEES.keys()],
  };
}
