// The SQL statements of the store: schema creation and extension, row
// upserts and deletions, meta reads and writes.

import { CATALOGUE, fullColumns, type Row, type TableName, type TableSpec, type Valeur } from "./catalogue";
import type { Stmt } from "../hote/commandesHote";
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
const versionEnBase = (colonne: string) =>
  `(CASE WHEN ${colonne} GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]T[0-9][0-9]:[0-9][0-9]*' AND (${colonne} GLOB '*Z' OR ${colonne} GLOB '*[+-][0-9][0-9]:[0-9][0-9]') THEN coalesce(CAST(round((julianday(${colonne}) - 2440587.5) * 86400000) AS INTEGER), 0) ELSE 0 END)`;
const VERSION_EN_BASE = versionEnBase(`"updated_at"`);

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

// Per table: its columns, and whether each one holds JSON.
const COLONNES_ENCODEES = new Map<string, { noms: readonly string[]; json: readonly boolean[] }>();

function colonnesEncodees(spec: TableSpec) {
  let colonnes = COLONNES_ENCODEES.get(spec.table);
  if (!colonnes) {
    const noms = fullColumns(spec.table as TableName);
    colonnes = { noms, json: noms.map((nom) => spec.json.includes(nom)) };
    COLONNES_ENCODEES.set(spec.table, colonnes);
  }
  return colonnes;
}

// The row's values in column order, each as `encoderValeur` gives it, added
// to `valeurs` (a batch's rows are encoded one after another, by the
// hundred thousand).
function ajouterValeurs(spec: TableSpec, ligne: Row, valeurs: Valeur[]): Valeur[] {
  const { noms, json } = colonnesEncodees(spec);
  for (let k = 0; k < noms.length; k++) {
    const nom = noms[k]!;
    const valeur = nom === "id" ? String(ligne.id) : ligne[nom];
    valeurs.push(
      valeur === undefined
        ? null
        : json[k] && valeur !== null && typeof valeur !== "string"
          ? JSON.stringify(valeur)
          : valeur,
    );
  }
  return valeurs;
}

function valeursDe(spec: TableSpec, ligne: Row): Valeur[] {
  return ajouterValeurs(spec, ligne, []);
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

// Rows per multi-row statement: one statement names its SQL once for many
// rows, so a batch is that much shorter to write, carry, parse and run. The
// widest table stays far below SQLite's limit on parameters (32,766).
export const LIGNES_PAR_INSTRUCTION = 100;

const MULTIPLES = new Map<string, string>();

// The same upsert for `n` rows. `garde`: the guard of the one-row upsert
// against an older version, with each row's version read from its own
// `updated_at` in SQL, as the stored row's is: only rows whose version both
// readings give alike are sent this way (see `versionCanonique`).
function upsertMultipleSql(spec: TableSpec, n: number, garde: boolean): string {
  const cle = `${garde ? "<" : ""}${spec.table}\u0000${n}`;
  const connu = MULTIPLES.get(cle);
  if (connu) return connu;
  const colonnes = fullColumns(spec.table as TableName);
  const ligne = `(${colonnes.map(() => "?").join(", ")})`;
  const miseAJour = colonnes
    .filter((colonne) => colonne !== "id")
    .map((colonne) => `${quoteIdent(colonne)} = excluded.${quoteIdent(colonne)}`)
    .join(", ");
  const valeurs = Array.from({ length: n }, () => ligne).join(", ");
  let sql = `INSERT INTO ${quoteIdent(spec.table)} (${colonnes.map(quoteIdent).join(", ")}) VALUES ${valeurs} ON CONFLICT(${quoteIdent("id")}) DO UPDATE SET ${miseAJour}`;
  if (garde) sql += ` WHERE ${VERSION_EN_BASE} < ${versionEnBase(`excluded."updated_at"`)}`;
  MULTIPLES.set(cle, sql);
  return sql;
}

function deleteMultipleSql(spec: TableSpec, n: number): string {
  const cle = `-${spec.table}\u0000${n}`;
  const connu = MULTIPLES.get(cle);
  if (connu) return connu;
  const sql = `DELETE FROM ${quoteIdent(spec.table)} WHERE ${quoteIdent("id")} IN (${Array.from({ length: n }, () => "?").join(", ")})`;
  MULTIPLES.set(cle, sql);
  return sql;
}

// The version of a row whose `updated_at` is an ISO text as the platform
// writes it (UTC, milliseconds): SQLite's reading of it gives the same
// milliseconds as this one's. 0 for any other text.
function versionCanonique(ligne: Row): number {
  const texte = ligne.updated_at;
  if (typeof texte !== "string" || texte.length !== 24 || texte[23] !== "Z") return 0;
  const version = Date.parse(texte);
  // The platform's own form reads back the same; it is one that `versionDe`
  // reads, to the same milliseconds.
  return Number.isFinite(version) && version !== 0 && new Date(version).toISOString() === texte ? version : 0;
}

// One write operation as the statements take it, and how it may share a
// statement with its neighbours.
export type OperationEcrite =
  { kind: "put"; table: string; row: Row; choisieSur?: Row } | { kind: "delete"; table: string; id: string };

type Forme = "libre" | "gardee" | "suppression" | "seule";

function formeDe(spec: TableSpec, op: OperationEcrite): Forme {
  if (op.kind === "delete") return "suppression";
  const canonique = versionCanonique(op.row);
  const version = canonique !== 0 ? canonique : versionDe(op.row);
  if (version === 0) return "libre";
  if (op.choisieSur && versionDe(op.choisieSur) === version) return "seule";
  return canonique !== 0 ? "gardee" : "seule";
}

// The statements for a list of writes, in its order: consecutive writes of
// one table and one form, each of another row, share a statement of up to
// LIGNES_PAR_INSTRUCTION rows; any other write is its own statement, the
// same as alone. Rows of different ids do not depend on one another, so a
// run gives the database what the writes one by one would, and the changed
// count is the same sum.
export function instructionsDesEcritures(
  ops: readonly OperationEcrite[],
  specDe: (table: string) => TableSpec,
): Stmt[] {
  const stmts: Stmt[] = [];
  let suite: { spec: TableSpec; forme: Forme; ops: OperationEcrite[]; ids: Set<string> } | null = null;
  const seule = (spec: TableSpec, op: OperationEcrite): Stmt =>
    op.kind === "put" ? upsertStatement(spec, op.row, op.choisieSur) : deleteStatement(spec, op.id);
  const fermer = () => {
    if (!suite) return;
    const { spec, forme, ops: lot } = suite;
    suite = null;
    if (lot.length === 1) {
      stmts.push(seule(spec, lot[0]!));
      return;
    }
    if (forme === "suppression") {
      stmts.push({
        sql: deleteMultipleSql(spec, lot.length),
        params: lot.map((op) => (op.kind === "delete" ? op.id : "")),
      });
      return;
    }
    const params: Valeur[] = [];
    for (const op of lot) if (op.kind === "put") ajouterValeurs(spec, op.row, params);
    stmts.push({ sql: upsertMultipleSql(spec, lot.length, forme === "gardee"), params });
  };
  for (const op of ops) {
    const spec = specDe(op.table);
    const forme = formeDe(spec, op);
    if (forme === "seule") {
      fermer();
      stmts.push(seule(spec, op));
      continue;
    }
    const id = op.kind === "put" ? String(op.row.id) : op.id;
    if (
      !suite ||
      suite.spec !== spec ||
      suite.forme !== forme ||
      suite.ids.has(id) ||
      suite.ops.length >= LIGNES_PAR_INSTRUCTION
    )
      fermer();
    suite ??= { spec, forme, ops: [], ids: new Set() };
    suite.ops.push(op);
    suite.ids.add(id);
  }
  fermer();
  return stmts;
}
