// A base held wholly in memory: the preview engine's, and the shape of the
// local store the engine expects (rows change synchronously when applied).

import type { BaseLien, CatalogueLien } from "./contrats";
import type { Ligne, ValeurJson, WriteOp } from "./operations";

export class BaseEnMemoire implements BaseLien {
  readonly tables = new Map<string, Map<string, Ligne>>();
  readonly meta = new Map<string, ValeurJson>();

  constructor(private readonly catalogue: CatalogueLien) {
    for (const table of catalogue.keys()) this.tables.set(table, new Map());
  }

  ligne(table: string, id: string): Ligne | undefined {
    return this.tables.get(table)?.get(id);
  }

  lignes(table: string): Iterable<Ligne> {
    return this.tables.get(table)?.values() ?? [];
  }

  appliquerEnMemoire(ops: readonly WriteOp[]): void {
    for (const op of ops) {
      const table = this.tables.get(op.table);
      if (!table || !this.catalogue.has(op.table)) continue;
      if (op.kind === "put") table.set(String(op.row.id), op.row);
      else table.delete(op.id);
    }
  }

  async appliquer(ops: readonly WriteOp[]): Promise<void> {
    this.appliquerEnMemoire(ops);
  }

  async getMeta(cle: string): Promise<ValeurJson | undefined> {
    return this.lireMeta(cle);
  }

  lireMeta(cle: string): ValeurJson | undefined {
    const v = this.meta.get(cle);
    return v === null ? undefined : v;
  }

  async setMetaBrut(cle: string, valeur: ValeurJson | undefined): Promise<void> {
    if (valeur === undefined || valeur === null) this.meta.delete(cle);
    else this.meta.set(cle, structuredClone(valeur));
  }
}
