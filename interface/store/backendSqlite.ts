// The SQLite back-end: the revision database served by the native host.

import { dbBatch, dbExec, dbQuery, dbQueryCompact, type Stmt } from "../hote/commandesHote";
import {
  CATALOGUE,
  fullColumns,
  tableSpec,
  type Row,
  type TableName,
  type TableSpec,
  type Valeur,
} from "./catalogue";
import type { AvancerLecture, MetaAEcrire, StoreBackend, TablesChargees, WriteOp } from "./backend";
import { decoderMeta, encoderMeta, partCompacte, type ColonneCompacte } from "./codecs";
import { lignesDeLaPart, type PartDeTable } from "./partDeTable";
import {
  addColumnSql,
  CREATE_META_SQL,
  createTableSql,
  instructionsDesEcritures,
  META_DELETE_SQL,
  META_READ_SQL,
  COLONNES_PRESENTES_SQL,
  ETENDUES_SQL,
  META_WRITE_SQL,
  selectAllSql,
} from "./instructions";

function specConnue(table: string): TableSpec {
  const spec = tableSpec(table);
  if (!spec) throw new Error(`table sync inconnue : ${table}`);
  return spec;
}

// Creates what is missing, adds missing columns; never drops or retypes.
// One read of every table's columns and one transaction for the changes: an
// up-to-date database costs a single round trip.
async function creerOuEtendre(): Promise<void> {
  const presentes = new Map<string, Set<string>>();
  for (const { t, c } of await dbQuery<{ t: string; c: string | null }>(COLONNES_PRESENTES_SQL)) {
    let colonnes = presentes.get(t);
    if (!colonnes) presentes.set(t, (colonnes = new Set()));
    if (c !== null) colonnes.add(c);
  }
  const changements: Stmt[] = [];
  for (const spec of CATALOGUE) {
    const colonnes = presentes.get(spec.table);
    if (!colonnes) {
      changements.push({ sql: createTableSql(spec), params: [] });
      continue;
    }
    for (const colonne of fullColumns(spec.table as TableName)) {
      if (!colonnes.has(colonne)) changements.push({ sql: addColumnSql(spec, colonne), params: [] });
    }
  }
  if (!presentes.has("_meta")) changements.push({ sql: CREATE_META_SQL, params: [] });
  if (changements.length > 0) await dbBatch(changements);
}

export const LIGNES_PAR_LECTURE = 50_000;

interface Lecture {
  spec: TableSpec;
  plage: Stmt;
  // The rowids it spans, a measure of its rows for the load's progress.
  etendue: number;
}

// Every table's rowid span in one query. An empty table is not read; one
// whose span holds more than one read's worth of rows is read in rowid
// ranges (a span with gaps only makes more, smaller ranges).
async function lecturesDuCatalogue(
  lignesParLecture: number,
  choisies: readonly TableName[] | undefined,
): Promise<Lecture[]> {
  const etendues = new Map(
    (await dbQuery<{ t: string; a: number | null; b: number | null }>(ETENDUES_SQL)).map((e) => [e.t, e]),
  );
  const parTable = CATALOGUE.map((spec) => {
    if (choisies && !choisies.includes(spec.table as TableName)) return [];
    const tout = selectAllSql(spec);
    const etendue = etendues.get(spec.table);
    const a = etendue?.a ?? null;
    const b = etendue?.b ?? null;
    if (a === null || b === null) return [];
    if (b - a + 1 <= lignesParLecture)
      return [{ spec, plage: { sql: tout, params: [] }, etendue: b - a + 1 }];
    const parts = Math.ceil((b - a + 1) / lignesParLecture);
    const largeur = Math.ceil((b - a + 1) / parts);
    return Array.from({ length: parts }, (_, k) => {
      const debut = a + k * largeur;
      const fin = k === parts - 1 ? b : debut + largeur - 1;
      return {
        spec,
        plage: { sql: `${tout} WHERE rowid BETWEEN ? AND ? ORDER BY rowid`, params: [debut, fin] },
        etendue: fin - debut + 1,
      };
    });
  });
  // Each table's parts in order, the tables' parts spread among one another
  // (part k of n at (k + ½) / n): the parts whose rows this page makes at
  // once (cards, notes) come between those it keeps as columns (review
  // logs), so that the host answers the next ones while the page files
  // these, instead of each side waiting on the other in turn.
  return parTable
    .flatMap((lectures) => lectures.map((lecture, k) => ({ lecture, rang: (k + 0.5) / lectures.length })))
    .sort((x, y) => x.rang - y.rang)
    .map(({ lecture }) => lecture);
}

// Enough reads in flight that the host always has the next one to answer
// while this page decodes and files the previous ones.
export const LECTURES_EN_VOL = 3;

// Parts are handed over in the order of the reads, whatever order they come
// back in; nothing is handed over once a read failed.
async function lireParParts(
  lignesParLecture: number,
  choisies: readonly TableName[] | undefined,
  poser: (table: TableName, part: PartDeTable) => void,
  avancer?: AvancerLecture,
): Promise<void> {
  const lectures = await lecturesDuCatalogue(lignesParLecture, choisies);
  const total = lectures.reduce((somme, lecture) => somme + lecture.etendue, 0);
  let faite = 0;
  const parts: (PartDeTable | undefined)[] = new Array(lectures.length);
  let suivante = 0;
  let livrees = 0;
  let echec = false;
  const lecteur = async () => {
    while (suivante < lectures.length && !echec) {
      const rang = suivante++;
      const { spec, plage } = lectures[rang]!;
      try {
        // Rows of a table kept in columns are made only when read: its ids
        // and times are best sent end to end (see tableEnColonnes.ts).
        const { colonnes, lignes, valeurs } = await dbQueryCompact(
          plage.sql,
          plage.params,
          spec.appendOnly === true,
        );
        if (echec) return;
        parts[rang] = partCompacte(spec, colonnes, valeurs as ColonneCompacte[], lignes);
        for (let part = parts[livrees]; part !== undefined; part = parts[livrees]) {
          parts[livrees] = undefined;
          const lecture = lectures[livrees]!;
          poser(lecture.spec.table as TableName, part);
          livrees += 1;
          faite += lecture.etendue;
          avancer?.(faite / total);
        }
      } catch (raison) {
        echec = true;
        throw raison;
      }
    }
  };
  await Promise.all(Array.from({ length: LECTURES_EN_VOL }, lecteur));
}

export function instructionsPour(ops: readonly WriteOp[]): Stmt[] {
  return instructionsDesEcritures(ops, specConnue);
}

function instructionMeta({ cle, valeur }: MetaAEcrire): Stmt {
  return valeur === undefined
    ? { sql: META_DELETE_SQL, params: [cle] }
    : { sql: META_WRITE_SQL, params: [cle, encoderMeta(valeur)] };
}

// `lignesParLecture`: the rowid span one read covers (smaller in tests).
export function creerBackendSqlite(lignesParLecture = LIGNES_PAR_LECTURE): StoreBackend {
  let schemaPret = false;
  return {
    kind: "sqlite",
    async open() {
      if (schemaPret) return;
      await creerOuEtendre();
      schemaPret = true;
    },
    // Large tables are read in rowid ranges, several reads in flight: the
    // host answers one while the previous one is decoded here, and no answer
    // grows past what one string can hold. The rows come in the host's
    // compact form (each column named once, not once per row, its values in
    // one list): a large vault's answer is less than half the size, and is
    // written, carried and parsed that much faster. They are made into the
    // same objects `db_query` would give, when they are read.
    async loadAll(choisies) {
      const resultat: TablesChargees = {};
      for (const spec of CATALOGUE)
        if (!choisies || choisies.includes(spec.table as TableName)) resultat[spec.table as TableName] = [];
      await lireParParts(lignesParLecture, choisies, (table, part) => {
        const deja = resultat[table]!;
        for (const ligne of lignesDeLaPart(part)) deja.push(ligne);
      });
      return resultat;
    },
    parcourir: (poser, choisies, avancer) => lireParParts(lignesParLecture, choisies, poser, avancer),
    async write(ops, meta: readonly MetaAEcrire[] = []) {
      if (ops.length === 0 && meta.length === 0) return;
      await dbBatch([...instructionsPour(ops), ...meta.map(instructionMeta)]);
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
