// The SQL statements of the store: schema creation and extension, row
// upserts and deletions, meta reads and writes.

import { CATALOGUE, fullColumns, type Row, type TableName, type TableSpec, type Valeur } from "./catalogue";
import type { Stmt } from "../hote/commandesHote";
import { encoderValeur } from "./codecs";
import { versionDe } from "./ordreDesVersions";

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

// The version of the stored row, in milliseconds, read as the merge reads it
// (store/ordreDesVersions.ts): an ISO text with a zone, else 0. (Years beyond
// 9999, which SQLite cannot read, count as 0 too.)
const VERSION_EN_BASE = `(CASE WHEN "updated_at" GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]T[0-9][0-9]:[0-9][0-9]*' AND ("updated_at" GLOB '*Z' OR "updated_at" GLOB '*[+-][0-9][0-9]:[0-9][0-9]') THEN coalesce(CAST(round((julianday("updated_at") - 2440587.5) * 86400000) AS INTEGER), 0) ELSE 0 END)`;

// Several windows write the same file, each on its own write chain, so their
// writes land in any order: one window's write may land after a newer
// version of the row that another window (a change from another device)
// already wrote. The upsert therefore never replaces a stored row by an
// older version: it replaces it only when its version is later, and at an
// equal version only the row it was chosen over (`choisieSur`, compared
// column by column). SQL cannot compare canonical contents, so the window
// that chose between two rows of one version sends that write (see
// moteur.ts). A row without a version is written as it comes.
const UPSERTS_GARDES = new Map<string, string>();

function upsertGardeSql(spec: TableSpec, egalite: boolean): string {
  const cle = `${egalite ? "=" : "<"}${spec.table}`;
  const connu = UPSERTS_GARDES.get(cle);
  if (connu) return connu;
  const colonnes = fullColumns(spec.table as TableName).filter((colonne) => colonne !== "id");
  const garde = egalite
    ? `${VERSION_EN_BASE} < ? OR (${VERSION_EN_BASE} = ? AND ${colonnes.map((c) => `${quoteIdent(c)} IS ?`).join(" AND ")})`
    : `${VERSION_EN_BASE} < ?`;
  const sql = `${upsertSql(spec)} WHERE ${garde}`;
  UPSERTS_GARDES.set(cle, sql);
  return sql;
}

function valeursDe(spec: TableSpec, ligne: Row): Valeur[] {
  return fullColumns(spec.table as TableName).map((colonne) =>
    encoderValeur(spec, colonne, colonne === "id" ? String(ligne.id) : ligne[colonne]),
  );
}

// Names every catalogue column (never a row's extra ones).
export function upsertStatement(spec: TableSpec, ligne: Row, choisieSur?: Row): Stmt {
  const params = valeursDe(spec, ligne);
  const version = versionDe(ligne);
  if (version === 0) return { sql: upsertSql(spec), params };
  if (!choisieSur || versionDe(choisieSur) !== version)
    return { sql: upsertGardeSql(spec, false), params: [...params, version] };
  const autre = valeursDe(spec, choisieSur).filter(
    (_, k) => fullColumns(spec.table as TableName)[k] !== "id",
  );
  return { sql: upsertGardeSql(spec, true), params: [...params, version, version, ...autre] };
}

export function deleteStatement(spec: TableSpec, id: string): Stmt {
  return { sql: `DELETE FROM ${quoteIdent(spec.table)} WHERE ${quoteIdent("id")} = ?`, params: [id] };
}
