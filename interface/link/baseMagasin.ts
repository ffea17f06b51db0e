// The engine over the local store: rows read from the store's memory, remote
// writes through `appliquerDistant`, meta through the store's per-key chains.

import { CATALOGUE, type Row } from "../store/catalogue";
import type { WriteOp as EcritureDuMagasin } from "../store/backend";
import type { Magasin } from "../store/moteur";
import { catalogueLien, type BaseLien, type CatalogueLien } from "./contrats";
import type { DeviceLink } from "./lienAppareil";
import { META_JOURNALISEES } from "./metaJournalisee";
import type { Ligne, ValeurJson, WriteOp } from "./operations";
import { estVivante } from "../store/ligneVivante";

export function catalogueDuMagasin(): CatalogueLien {
  return catalogueLien(CATALOGUE);
}

// Rows whose `deleted_at` is set are ignored by every reader, the engine too.
function visible(row: Row | undefined): Ligne | undefined {
  return estVivante(row) ? row : undefined;
}

export type MagasinDuLien = Pick<Magasin, "localDB" | "accesDistant">;

// Bound to the vault open when the base is made. The engine reads and
// writes one vault's journal: one left running across a change of vault
// (the link is restarted only once the store has reopened) must not put
// that vault's packets, read marks, clocks or buffer into the next one. Its
// calls then fail, and what it did not mark read is read again there.
// While the store reopens, its calls wait for the tables to be in.
export function baseDuMagasin(magasin: MagasinDuLien): BaseLien {
  const acces = magasin.accesDistant();
  return {
    ligne: (table, id) => visible(magasin.localDB.getSync(table, id)),
    lignes: (table) => magasin.localDB.getAllSync(table).filter((row) => visible(row) !== undefined),
    // Every put the engine hands over carries a text id (checked on receipt,
    // or taken from the store itself).
    appliquer: (ops: readonly WriteOp[]) => acces.appliquerDistant(ops as readonly EcritureDuMagasin[]),
    pret: () => acces.pret(),
    getMeta: (cle) => acces.getMeta(cle),
    setMetaBrut: (cle, valeur) => acces.setMetaDistante(cle, valeur),
    modifierMetaBrut: (cle, modifier) => acces.modifierMetaDistante(cle, modifier),
  };
}

export interface ObservateursDuLien {
  // Resolves once the writes are in the stored buffer, fails when they are not.
  ecritures: (ops: WriteOp[]) => Promise<void>;
  meta: (cle: string, ancienne: ValeurJson | undefined, nouvelle: ValeurJson | undefined) => void;
  cles: readonly string[];
}

// The hooks to install on the store (`observerLesEcritures`, `observerLaMeta`).
// The meta hook returns at once: the store awaits its meta observer inside
// the key's chain, and a pull waiting on that same chain while the engine's
// queue waits on the pull would never finish. The writes hook tells when the
// writes are in the stored buffer; the store never awaits it on a chain, only
// keeps, until then, what to hand over again after a stop.
export function observateursDuLien(lien: DeviceLink): ObservateursDuLien {
  const signaler = (raison: unknown) => console.error("[sync] journal local", raison);
  return {
    ecritures: (ops) => lien.noterEcrituresStockees(ops),
    meta: (cle, ancienne, nouvelle) => void lien.noterMeta(cle, ancienne, nouvelle).catch(signaler),
    cles: [...META_JOURNALISEES.keys()],
  };
}
