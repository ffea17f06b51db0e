// The SQLite back-end: the revision database served by the native host.

import { dbBatch, dbExec, dbQuery, type Stmt } from "../shell/pontHote";
import { CATALOGUE, fullColumns, tableSpec, type TableName, type TableSpec } from "./catalogue";
import type { StoreBackend, TablesChargees, WriteOp } from "./backend";
import { decoderLigne, decoderMeta, encoderMeta } from "./codecs";
import {
  addColumnSql,
  CREATE_META_SQL,
  createTableSql,
  deleteStatement,
  META_READ_SQL,
  META_WRITE_SQL,
  selectAllSql,
  tableInfoSql,
  upsertStatement,
} from "./instructions";

function specConnue(table: string): TableSpec {
  const spec = tableSpec(table);
  if (!spec) throw new Error(`table sync inconnue : ${table}`);
  return spec;
}

// Creates what is missing, adds missing columns; never drops or retypes.
async function creerOuEtendre(): Promise<void> {
  for (const spec of CATALOGUE) {
    await dbExec(createTableSql(spec));
    const presentes = new Set(
      (await dbQuery<{ name: string }>(tableInfoSql(spec))).map((colonne) => colonne.name),
    );
    for (const colonne of fullColumns(spec.table as TableName)) {
      if (!presentes.has(colonne)) await dbExec(addColumnSql(spec, colonne));
    }
  }
  await dbExec(CREATE_META_SQL);
}

export function instructionsPour(ops: readonly WriteOp[]): Stmt[] {
  return ops.map((op) => {
    const spec = specConnue(op.table);
    return op.kind === "put" ? upsertStatement(spec, op.row) : deleteStatement(spec, op.id);
  });
}

export function creerBackendSqlite(): StoreBackend {
  let schemaPret = false;
  return {
    kind: "sqlite",
    async open() {
      if (schemaPret) return;
      await creerOuEtendre();
      schemaPret = true;
    },
    // All tables are asked at once: the host answers them one by one while
    // earlier answers are parsed here.
    async loadAll() {
      const lectures = CATALOGUE.map(async (spec) => {
        const brutes = await dbQuery(selectAllSql(spec));
        return [spec.table as TableName, brutes.map((brute) => decoderLigne(spec, brute))] as const;
      });
      const resultat: TablesChargees = {};
      for (const [table, lignes] of await Promise.all(lectures)) resultat[table] = lignes;
      return resultat;
    },
    async write(ops) {
      if (ops.length === 0) return;
      await dbBatch(instructionsPour(ops));
    },
    async getMeta(cle) {
      const lignes = await dbQuery<{ v: string | null }>(META_READ_SQL, [cle]);
      return decoderMeta(lignes[0]?.v ?? undefined);
    },
    async setMeta(cle, valeur) {
      await dbExec(META_WRITE_SQL, [cle, encoderMeta(valeur)]);
    },
  };
}
