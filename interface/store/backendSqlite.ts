// The SQLite back-end: the revision database served by the native host.

import { dbBatch, dbExec, dbQuery, type Stmt } from "../shell/pontHote";
import { CATALOGUE, fullColumns, tableSpec, type Row, type TableName, type TableSpec } from "./catalogue";
import type { StoreBackend, TablesChargees, WriteOp } from "./backend";
import { decoderLigne, decoderMeta, encoderMeta } from "./codecs";
import {
  addColumnSql,
  CREATE_META_SQL,
  createTableSql,
  deleteStatement,
  META_READ_SQL,
  META_WRITE_SQL,
  quoteIdent,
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

const LIGNES_PAR_LECTURE = 50_000;

async function plagesDeLecture(spec: TableSpec): Promise<Stmt[]> {
  const tout = selectAllSql(spec);
  const [etendue] = await dbQuery<{ n: number; a: number | null; b: number | null }>(
    `SELECT count(*) AS n, min(rowid) AS a, max(rowid) AS b FROM ${quoteIdent(spec.table)}`,
  );
  if (!etendue || etendue.n <= LIGNES_PAR_LECTURE || etendue.a === null || etendue.b === null)
    return [{ sql: tout, params: [] }];
  const parts = Math.ceil(etendue.n / LIGNES_PAR_LECTURE);
  const largeur = Math.ceil((etendue.b - etendue.a + 1) / parts);
  return Array.from({ length: parts }, (_, k) => {
    const debut = (etendue.a as number) + k * largeur;
    const fin = k === parts - 1 ? (etendue.b as number) : debut + largeur - 1;
    return { sql: `${tout} WHERE rowid BETWEEN ? AND ? ORDER BY rowid`, params: [debut, fin] };
  });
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
    // Large tables are read in rowid ranges, two reads in flight: the host
    // answers one while the previous one is parsed here, and no answer grows
    // past what one string can hold.
    async loadAll() {
      const lectures = (
        await Promise.all(
          CATALOGUE.map(async (spec) => (await plagesDeLecture(spec)).map((plage) => ({ spec, plage }))),
        )
      ).flat();
      const parts: Row[][] = new Array(lectures.length);
      let suivante = 0;
      const lecteur = async () => {
        while (suivante < lectures.length) {
          const rang = suivante++;
          const { spec, plage } = lectures[rang]!;
          const brutes = await dbQuery(plage.sql, plage.params);
          parts[rang] = brutes.map((brute) => decoderLigne(spec, brute));
        }
      };
      await Promise.all([lecteur(), lecteur()]);
      const resultat: TablesChargees = {};
      for (const spec of CATALOGUE) resultat[spec.table as TableName] = [];
      lectures.forEach(({ spec }, rang) => {
        const lignes = resultat[spec.table as TableName]!;
        for (const ligne of parts[rang]!) lignes.push(ligne);
      });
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
