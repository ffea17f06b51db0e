// Secondary indexes over the in-memory tables, for readers that would
// otherwise scan a whole table on every call (the study queue over a large
// vault): rows grouped by a key that a function computes from the row (a
// column such as `notes.deck_id`, or a day taken from a timestamp), and rows
// in the order of such a key (cards by due time). An index is built on first
// use and kept in step with every change of its table.

import type { Row } from "./catalogue";
import { TableEnColonnes } from "./tableEnColonnes";

// A key reads fields of the row it is given, and keeps nothing of it: rows
// of a table kept in columns are given as a view that is reused for the
// next row (see partDeTable.ts).
export type CleIndex = (ligne: Row) => string | null | undefined;

// Key → rows of that key (row id → row). Rows whose key is null or undefined
// are left out.
export type Groupes = ReadonlyMap<string, ReadonlyMap<string, Row>>;

interface IndexDeGroupes {
  readonly groupes: Groupes;
  remplir(lignes: ReadonlyMap<string, Row>): void;
  ajouter(id: string, ligne: Row): void;
  retirer(id: string, ligne: Row): void;
}

class Index implements IndexDeGroupes {
  readonly groupes = new Map<string, Map<string, Row>>();

  constructor(private readonly cle: CleIndex) {}

  remplir(lignes: ReadonlyMap<string, Row>): void {
    this.groupes.clear();
    for (const [id, ligne] of lignes) this.ajouter(id, ligne);
  }

  ajouter(id: string, ligne: Row): void {
    const cle = this.cle(ligne);
    if (cle === null || cle === undefined) return;
    let groupe = this.groupes.get(cle);
    if (!groupe) {
      groupe = new Map();
      this.groupes.set(cle, groupe);
    }
    groupe.set(id, ligne);
  }

  retirer(id: string, ligne: Row): void {
    const cle = this.cle(ligne);
    if (cle === null || cle === undefined) return;
    const groupe = this.groupes.get(cle);
    if (!groupe) return;
    groupe.delete(id);
    if (groupe.size === 0) this.groupes.delete(cle);
  }
}

// One key's rows of a table kept in columns: the positions of its loaded
// rows, read through the table (so a loaded row deleted or replaced since
// is left out), and the rows written since.
class GroupeEnColonnes implements ReadonlyMap<string, Row> {
  readonly positions: number[] = [];
  // How many of `positions` are still the table's rows.
  chargees = 0;
  readonly ecrites = new Map<string, Row>();

  constructor(private readonly table: TableEnColonnes) {}

  private *parcourir<T>(
    chargee: (position: number) => T,
    ecrite: (id: string, ligne: Row) => T,
  ): Generator<T, undefined, unknown> {
    for (const position of this.positions) if (this.table.chargeeVivante(position)) yield chargee(position);
    for (const [id, ligne] of this.ecrites) yield ecrite(id, ligne);
  }

  get size(): number {
    return this.chargees + this.ecrites.size;
  }

  get(id: string): Row | undefined {
    const ecrite = this.ecrites.get(id);
    if (ecrite !== undefined) return ecrite;
    for (const position of this.positions)
      if (this.table.chargeeVivante(position) && this.table.idCharge(position) === id)
        return this.table.ligneChargee(position);
    return undefined;
  }

  has(id: string): boolean {
    return this.get(id) !== undefined;
  }

  entries(): MapIterator<[string, Row]> {
    return this.parcourir<[string, Row]>(
      (position) => [this.table.idCharge(position), this.table.ligneChargee(position)],
      (id, ligne) => [id, ligne],
    );
  }

  keys(): MapIterator<string> {
    return this.parcourir(
      (position) => this.table.idCharge(position),
      (id) => id,
    );
  }

  values(): MapIterator<Row> {
    return this.parcourir(
      (position) => this.table.ligneChargee(position),
      (_id, ligne) => ligne,
    );
  }

  [Symbol.iterator](): MapIterator<[string, Row]> {
    return this.entries();
  }

  forEach(rappel: (ligne: Row, id: string, groupe: ReadonlyMap<string, Row>) => void, ceci?: unknown): void {
    for (const [id, ligne] of this.entries()) rappel.call(ceci, ligne, id, this);
  }
}

// The index of a table kept in columns: its loaded rows are keyed once,
// through a view that reads only what the key reads, and grouped by position; rows written since
// are kept as rows. It is built again when the loaded rows change.
class IndexEnColonnes implements IndexDeGroupes {
  readonly groupes = new Map<string, GroupeEnColonnes>();
  private generation = -1;

  constructor(
    private readonly table: TableEnColonnes,
    private readonly cle: CleIndex,
  ) {}

  aJour(): boolean {
    return this.generation === this.table.generation;
  }

  private groupe(cle: string): GroupeEnColonnes {
    let groupe = this.groupes.get(cle);
    if (!groupe) {
      groupe = new GroupeEnColonnes(this.table);
      this.groupes.set(cle, groupe);
    }
    return groupe;
  }

  remplir(): void {
    this.groupes.clear();
    this.generation = this.table.generation;
    const table = this.table;
    for (let position = 0; position < table.positionsChargees; position++) {
      if (!table.chargeeVivante(position)) continue;
      const cle = this.cle(table.vueChargee(position));
      if (cle === null || cle === undefined) continue;
      const groupe = this.groupe(cle);
      groupe.positions.push(position);
      groupe.chargees += 1;
    }
    for (const [id, ligne] of table.lignesEcrites()) this.ajouter(id, ligne);
  }

  // Every change after the load goes to the table's written rows.
  ajouter(id: string, ligne: Row): void {
    const cle = this.cle(ligne);
    if (cle !== null && cle !== undefined) this.groupe(cle).ecrites.set(id, ligne);
  }

  // `ligne` is the row the table held: a written one, or else a loaded one,
  // which the table no longer counts as its own.
  retirer(id: string, ligne: Row): void {
    const cle = this.cle(ligne);
    if (cle === null || cle === undefined) return;
    const groupe = this.groupes.get(cle);
    if (!groupe) return;
    if (!groupe.ecrites.delete(id)) groupe.chargees -= 1;
    if (groupe.size === 0) this.groupes.delete(cle);
  }
}

export interface EntreeOrdonnee {
  cle: string;
  ligne: Row;
}

function comparer(a: EntreeOrdonnee, cle: string, id: string): number {
  if (a.cle !== cle) return a.cle < cle ? -1 : 1;
  return a.ligne.id === id ? 0 : a.ligne.id < id ? -1 : 1;
}

// Rows sorted by (key, id). Changes are noted as they come and applied when
// the order is next read: one by one (a binary search and a splice each)
// when they are few, by sorting everything again after a large bulk.
class Ordre {
  private entrees: EntreeOrdonnee[] = [];
  // The key each row has in `entrees`.
  private readonly cles = new Map<string, string>();
  private readonly changees = new Set<string>();
  private toutRefaire = true;

  constructor(private readonly cle: CleIndex) {}

  noter(id: string): void {
    if (!this.toutRefaire) this.changees.add(id);
  }

  refaire(): void {
    this.toutRefaire = true;
    this.changees.clear();
  }

  lire(lignes: ReadonlyMap<string, Row>): readonly EntreeOrdonnee[] {
    if (this.toutRefaire || this.changees.size > Math.max(256, this.entrees.length / 200)) {
      this.reconstruire(lignes);
    } else {
      for (const id of this.changees) this.remettre(id, lignes.get(id));
    }
    this.changees.clear();
    return this.entrees;
  }

  private reconstruire(lignes: ReadonlyMap<string, Row>): void {
    this.entrees = [];
    this.cles.clear();
    for (const [id, ligne] of lignes) {
      const cle = this.cle(ligne);
      if (cle === null || cle === undefined) continue;
      this.entrees.push({ cle, ligne });
      this.cles.set(id, cle);
    }
    this.entrees.sort((a, b) => comparer(a, b.cle, b.ligne.id));
    this.toutRefaire = false;
  }

  // First position whose entry is not before (cle, id).
  private position(cle: string, id: string): number {
    let bas = 0;
    let haut = this.entrees.length;
    while (bas < haut) {
      const milieu = (bas + haut) >> 1;
      if (comparer(this.entrees[milieu]!, cle, id) < 0) bas = milieu + 1;
      else haut = milieu;
    }
    return bas;
  }

  private remettre(id: string, ligne: Row | undefined): void {
    const ancienne = this.cles.get(id);
    if (ancienne !== undefined) {
      const i = this.position(ancienne, id);
      if (this.entrees[i]?.ligne.id === id) this.entrees.splice(i, 1);
      this.cles.delete(id);
    }
    const cle = ligne ? this.cle(ligne) : undefined;
    if (!ligne || cle === null || cle === undefined) return;
    this.entrees.splice(this.position(cle, id), 0, { cle, ligne });
    this.cles.set(id, cle);
  }
}

// The indexes of every table of one store. Every change of a table's memory
// goes through `poser`/`oter`/`remplacerTout` so that its indexes follow.
export class IndexDesTables {
  private readonly parTable = new Map<string, Map<CleIndex, IndexDeGroupes>>();
  private readonly ordresParTable = new Map<string, Map<CleIndex, Ordre>>();
  private readonly versions = new Map<string, number>();

  // A number that changes with every change of the table's memory, for
  // readers that keep what they computed from it (a bulk's rows count at
  // once, before the bulk's change event).
  version(table: string): number {
    return this.versions.get(table) ?? 0;
  }

  // The index is keyed by the function itself: callers pass a function
  // defined once at module level, never a fresh closure per call.
  groupes(table: string, lignes: ReadonlyMap<string, Row>, cle: CleIndex): Groupes {
    let indexes = this.parTable.get(table);
    if (!indexes) {
      indexes = new Map();
      this.parTable.set(table, indexes);
    }
    let index = indexes.get(cle);
    if (!index) {
      index = lignes instanceof TableEnColonnes ? new IndexEnColonnes(lignes, cle) : new Index(cle);
      index.remplir(lignes);
      indexes.set(cle, index);
    } else if (index instanceof IndexEnColonnes && !index.aJour()) index.remplir();
    return index.groupes;
  }

  // The table's rows in the order of `cle` (then of id), rows whose key is
  // null or undefined left out. The list is the index's own: it changes with
  // the table, so a reader uses it at once and does not keep it.
  ordre(table: string, lignes: ReadonlyMap<string, Row>, cle: CleIndex): readonly EntreeOrdonnee[] {
    let ordres = this.ordresParTable.get(table);
    if (!ordres) {
      ordres = new Map();
      this.ordresParTable.set(table, ordres);
    }
    let ordre = ordres.get(cle);
    if (!ordre) {
      ordre = new Ordre(cle);
      ordres.set(cle, ordre);
    }
    return ordre.lire(lignes);
  }

  private noter(table: string, id: string): void {
    this.changer(table);
    for (const ordre of this.ordresParTable.get(table)?.values() ?? []) ordre.noter(id);
  }

  poser(table: string, lignes: Map<string, Row>, id: string, ligne: Row): void {
    const avant = lignes.get(id);
    lignes.set(id, ligne);
    this.noter(table, id);
    const indexes = this.parTable.get(table);
    if (!indexes) return;
    for (const index of indexes.values()) {
      if (avant) index.retirer(id, avant);
      index.ajouter(id, ligne);
    }
  }

  oter(table: string, lignes: Map<string, Row>, id: string): void {
    const avant = lignes.get(id);
    lignes.delete(id);
    this.noter(table, id);
    const indexes = this.parTable.get(table);
    if (!indexes || !avant) return;
    for (const index of indexes.values()) index.retirer(id, avant);
  }

  private changer(table: string): void {
    this.versions.set(table, this.version(table) + 1);
  }

  // After a table was reloaded whole.
  remplacerTout(table: string, lignes: ReadonlyMap<string, Row>): void {
    this.changer(table);
    for (const index of this.parTable.get(table)?.values() ?? []) index.remplir(lignes);
    for (const ordre of this.ordresParTable.get(table)?.values() ?? []) ordre.refaire();
  }
}
