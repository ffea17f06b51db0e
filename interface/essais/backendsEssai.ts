// Back-ends for testing the engine's ordering rules: a memory back-end
// whose operations take a little time, and can be made to fail.

import type { StoreBackend, WriteOp } from "../store/backend";
import { creerBackendMemoire } from "../store/backendMemoire";

export interface BackendEssai extends StoreBackend {
  ecritures: WriteOp[][];
  refuser: ((ops: readonly WriteOp[]) => boolean) | null;
}

const pause = (ms: number) => new Promise((resoudre) => setTimeout(resoudre, ms));

export function backendLent(delaiMs = 5, base: StoreBackend = creerBackendMemoire()): BackendEssai {
  const essai: BackendEssai = {
    kind: "essai",
    ecritures: [],
    refuser: null,
    open: () => base.open(),
    loadAll: (tables) => base.loadAll(tables),
    async write(ops, meta) {
      await pause(delaiMs);
      if (essai.refuser?.(ops)) throw "disque refusé";
      essai.ecritures.push([...ops]);
      await base.write(ops, meta);
    },
    async getMeta(cle) {
      await pause(delaiMs);
      return base.getMeta(cle);
    },
    async setMeta(cle, valeur) {
      await pause(delaiMs);
      await base.setMeta(cle, valeur);
    },
  };
  return essai;
}

export async function lignesStockees(backend: StoreBackend, table: string) {
  const tables = (await backend.loadAll()) as Record<string, { id: string; [cle: string]: unknown }[]>;
  return new Map((tables[table] ?? []).map((ligne) => [ligne.id, ligne]));
}
