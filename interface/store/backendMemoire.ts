// The memory back-end: plain maps, nothing outlives the page.

import { CATALOGUE, estTableDuCatalogue, type Row, type TableName, type Valeur } from "./catalogue";
import type { MetaAEcrire, StoreBackend, TablesChargees, WriteOp } from "./backend";

export function creerBackendMemoire(): StoreBackend {
  const tables = new Map<TableName, Map<string, Row>>();
  const meta = new Map<string, Valeur>();
  const copie = <T>(valeur: T): T => structuredClone(valeur);
  return {
    kind: "memoire",
    async open() {
      for (const spec of CATALOGUE)
        if (!tables.has(spec.table as TableName)) tables.set(spec.table as TableName, new Map());
    },
    async loadAll(choisies) {
      const resultat: TablesChargees = {};
      for (const [table, lignes] of tables)
        if (!choisies || choisies.includes(table)) resultat[table] = [...lignes.values()].map(copie);
      return resultat;
    },
    async write(ops: readonly WriteOp[], aEcrire: readonly MetaAEcrire[] = []) {
      for (const op of ops) {
        if (!estTableDuCatalogue(op.table)) continue;
        const lignes = tables.get(op.table) ?? new Map<string, Row>();
        tables.set(op.table, lignes);
        if (op.kind === "put") lignes.set(String(op.row.id), copie(op.row));
        else lignes.delete(op.id);
      }
      for (const { cle, valeur } of aEcrire) {
        if (valeur === undefined) meta.delete(cle);
        else meta.set(cle, copie(valeur));
      }
    },
    async getMeta(cle) {
      const valeur = meta.get(cle);
      return valeur === undefined || valeur === null ? undefined : copie(valeur);
    },
    async setMeta(cle, valeur) {
      meta.set(cle, valeur === undefined ? null : copie(valeur));
    },
  };
}
