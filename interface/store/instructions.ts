// The SQL statements of the store: schema creation and extension, row
// upserts and deletions, meta reads and writes.

import { CATALOGUE, fullColumns, type Row, type TableName, type TableSpec, type Valeur } from "./catalogue";
import type { Stmt } from "../hote/commandesHote";
import { encoderValeur } from "./codecs";

// A statement as the host's database commands take it.
export type { Stmt } from "../hote/commandesHote";

export function quoteIdent(nom: string): string {
  return `"${nom.replaceAll('"', '""')}"`;
}

function quoteLitteral(texte: string): string {
  return `'${texte.replaceAll("'", "''")}'`;
}

export function createTableSql(spec: TableSpec): string {
  const colonnes = fullColumns(spec.table as TableName)
    .map((colonne) => (colonne === "id" ? `${quoteIdent("id")} TEXT PRIMARY KEY` : quoteIdent(colonne)))
    .join(", ");
  return `CREATE TABLE IF NOT EXISTS ${quoteIdent(spec.table)} (${colonnes})`;
}

// Every table of the database (views too: a name taken is a name taken) with
// its columns; a table without columns still gives one row, `c` null.
export const COLONNES_PRESENTES_SQL = `SELECT m.name AS t, p.name AS c FROM sqlite_master AS m LEFT JOIN pragma_table_info(m.name) AS p WHERE m.type IN ('table', 'view')`;

export function addColumnSql(spec: TableSpec, colonne: string): string {
  return `ALTER TABLE ${quoteIdent(spec.table)} ADD COLUMN ${quoteIdent(colonne)}`;
}

export const CREATE_META_SQL = `CREATE TABLE IF NOT EXISTS "_meta" ("k" TEXT PRIMARY KEY, "v" TEXT)`;
export const META_WRITE_SQL = `INSERT INTO "_meta" ("k", "v") VALUES (?, ?) ON CONFLICT("k") DO UPDATE SET "v" = excluded."v"`;
export const META_DELETE_SQL = `DELETE FROM "_meta" WHERE "k" = ?`;
export const META_READ_SQL = `SELECT "v" FROM "_meta" WHERE "k" = ?`;

// The first and last rowid of every catalogue table (null when empty). Each
// bound is its own subquery: SQLite reads a lone min() or max() of the rowid
// from one end of the table, but scans the whole table for both at once.
export const ETENDUES_SQL = CATALOGUE.map((spec) => {
  const table = quoteIdent(spec.table);
  return `SELECT ${quoteLitteral(spec.table)} AS t, (SELECT min(rowid) FROM ${table}) AS a, (SELECT max(rowid) FROM ${table}) AS b`;
}).join(" UNION ALL ");

export function selectAllSql(spec: TableSpec): string {
  return `SELECT * FROM ${quoteIdent(spec.table)}`;
}

const UPSERTS = new Map<string, string>();

function upsertSql(spec: TableSpec): string {
  let sql = UPSERTS.get(spec.table);
  if (!sql) {
    const colonnes = fullColumns(spec.table as TableName);
    const noms = colonnes.map(quoteIdent).join(", ");
    const places = colonnes.map(() => "?").join(", ");
    const miseAJour = colonnes
      .filter((colonne) => colonne !== "id")
      .map((colonne) => `${quoteIdent(colonne)} = excluded.${quoteIdent(colonne)}`)
      .join(", ");
    sql = `INSERT INTO ${quoteIdent(spec.table)} (${noms}) VALUES (${places}) ON CONFLICT(${quoteIdent("id")}) DO UPDATE SET ${miseAJour}`;
    UPSERTS.set(spec.table, sql);
  }
  return sql;
}

// Names every catalogue column (never a row's extra ones).
export function upsertStatement(spec: TableSpec, ligne: Row): Stmt {
  const params = fullColumns(spec.table as TableName).map((colonne) =>
    encoderValeur(spec, colonne, colonne === "id" ? String(ligne.id) : ligne[colonne]),
  );
  return { sql: upsertSql(spec), params };
}

export function deleteStatement(spec: TableSpec, id: string): Stmt {
  return { sql: `DELETE FROM ${quoteIdent(spec.table)} WHERE ${quoteIdent("id")} = ?`, params: [id] };
}
