// Secondary indexes over the in-memory tables: rows grouped by a key that a
// function computes from the row (a column such as `notes.deck_id`, or a day
// taken from a timestamp). Readers that would otherwise scan a whole table on
// every call (the study queue over a large vault) ask for one instead. An
// index is built on first use and kept in step by every change of its table.

import type { Row } from "./catalogue";

export type CleIndex = (ligne: Row) => string | null | undefined;

// Key → rows of that key (row id → row). Rows whose key is null or undefined
// are left out.
export type Groupes = ReadonlyMap<string, ReadonlyMap<string, Row>>;

class Index {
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

// The indexes of every table of one store. Every change of a table's memory
// goes through `poser`/`oter`/`remplacerTout` so that its indexes follow.
export class IndexDesTables {
  private readonly parTable = new Map<string, Map<CleIndex, Index>>();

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
      index = new Index(cle);
      index.remplir(lignes);
      indexes.set(cle, index);
    }
    return index.groupes;
  }

  poser(table: string, lignes: Map<string, Row>, id: string, ligne: Row): void {
    const avant = lignes.get(id);
    lignes.set(id, ligne);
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
    const indexes = this.parTable.get(table);
    if (!indexes || !avant) return;
    for (const index of indexes.values()) index.retirer(id, avant);
  }

  // After a table was reloaded whole.
  remplacerTout(table: string, lignes: ReadonlyMap<string, Row>): void {
    for (const index of this.parTable.get(table)?.values() ?? []) index.remplir(lignes);
  }
}
