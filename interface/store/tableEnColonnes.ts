// A table kept as the parts the back-end read (the host's columns), for the
// append-only table that outgrows all others (a million review logs): its
// rows are made when read, not all at once when the vault opens, and ids
// are found through a table of positions filled in the background or at the
// first lookup (a third of what a `Map` of a million ids costs to fill).
// Rows written since the load live in an ordinary map on top. Seen from
// outside it is a `Map` of id → row, iterated in the order a `Map` would
// give (a replaced row keeps its place, a new one comes last); a row read
// twice is two equal objects, not one.

import type { Row } from "./catalogue";
import type { PartDeTable } from "./partDeTable";

// FNV-1a over the id's UTF-16 units.
function hacher(id: string): number {
  let h = 0x811c9dc5;
  for (let i = 0; i < id.length; i++) h = Math.imul(h ^ id.charCodeAt(i), 0x01000193);
  return h >>> 0;
}

// Ids entered per background step (about 20 ms of work), and the wait after
// a load before the first step: the page then draws its first screen.
const IDS_PAR_ETAPE = 100_000;
const DELAI_AVANT_PREPARATION = 1_000;

// An idle moment where the page offers one, else a timer.
function plusTard(rappel: () => void, delai: number): void {
  const inactif = (globalThis as { requestIdleCallback?: (r: () => void, o: { timeout: number }) => number })
    .requestIdleCallback;
  if (inactif) inactif(rappel, { timeout: delai + 1_000 });
  else setTimeout(rappel, delai);
}

export class TableEnColonnes implements Map<string, Row> {
  readonly [Symbol.toStringTag] = "TableEnColonnes";
  private parts: PartDeTable[] = [];
  // Position of each part's first row among the loaded rows.
  private debuts: number[] = [];
  private total = 0;
  // Loaded rows deleted since.
  private readonly mortes = new Set<number>();
  // Loaded rows replaced since: position → id, and id → position.
  private readonly remplacees = new Map<number, string>();
  private readonly positionsRemplacees = new Map<string, number>();
  // Rows written since the load, replacing a loaded row or new.
  private readonly surcouche = new Map<string, Row>();
  // Open addressing over the loaded rows' ids, for positions below
  // `idsJusqua`: each slot holds a position + 1, or 0 when free; at most
  // half the slots are taken. Ids are unique among the loaded rows (the
  // back-ends key rows by id).
  private cases = new Int32Array(0);
  private idsJusqua = 0;
  private enFond = false;
  // Moves whenever loaded positions come or go, so that what was computed
  // from them (see indexMemoire.ts) is computed again.
  private gen = 0;
  private partTrouvee = 0;

  get generation(): number {
    return this.gen;
  }

  // The loaded rows: positions 0 … positionsChargees - 1.
  get positionsChargees(): number {
    return this.total;
  }

  ajouterPart(part: PartDeTable): void {
    if (part.total === 0) return;
    this.parts.push(part);
    this.debuts.push(this.total);
    this.total += part.total;
    this.gen += 1;
  }

  // Whether the loaded row at `position` is still the table's row.
  chargeeVivante(position: number): boolean {
    return position < this.total && !this.mortes.has(position) && !this.remplacees.has(position);
  }

  private part(position: number): number {
    const debuts = this.debuts;
    let k = this.partTrouvee;
    if (k < debuts.length && debuts[k]! <= position && (k + 1 === debuts.length || position < debuts[k + 1]!))
      return k;
    let bas = 0;
    let haut = debuts.length - 1;
    while (bas < haut) {
      const milieu = (bas + haut + 1) >> 1;
      if (debuts[milieu]! <= position) bas = milieu;
      else haut = milieu - 1;
    }
    this.partTrouvee = k = bas;
    return k;
  }

  ligneChargee(position: number): Row {
    const k = this.part(position);
    return this.parts[k]!.ligne(position - this.debuts[k]!);
  }

  // See PartDeTable.vue: valid until the next call, never to be kept.
  vueChargee(position: number): Row {
    const k = this.part(position);
    return this.parts[k]!.vue(position - this.debuts[k]!);
  }

  idCharge(position: number): string {
    const k = this.part(position);
    return this.parts[k]!.id(position - this.debuts[k]!);
  }

  // Enters the loaded ids up to position `limite` (excluded).
  private entrerIds(limite = this.total): void {
    if (this.cases.length < this.total * 2) {
      let taille = 1024;
      while (taille < this.total * 2) taille *= 2;
      this.cases = new Int32Array(taille);
      this.idsJusqua = 0;
    }
    const cases = this.cases;
    const masque = cases.length - 1;
    let k = this.idsJusqua === 0 ? 0 : this.part(this.idsJusqua);
    const fin = Math.min(limite, this.total);
    for (let position = this.idsJusqua; position < fin; k += 1) {
      const part = this.parts[k]!;
      const debut = this.debuts[k]!;
      for (const jusqua = Math.min(fin, debut + part.total); position < jusqua; position++) {
        let i = hacher(part.id(position - debut)) & masque;
        while (cases[i] !== 0) i = (i + 1) & masque;
        cases[i] = position + 1;
      }
    }
    this.idsJusqua = Math.max(this.idsJusqua, fin);
  }

  // Fills the id table in short steps once the page has a moment, so that
  // the first lookup after opening a large vault (the first rating) does
  // not wait for it.
  preparerEnFond(): void {
    if (this.enFond || this.idsJusqua >= this.total) return;
    this.enFond = true;
    const gen = this.gen;
    const etape = () => {
      // Loaded rows came or went: the next load starts it again.
      if (gen !== this.gen) {
        this.enFond = false;
        return;
      }
      this.entrerIds(this.idsJusqua + IDS_PAR_ETAPE);
      if (this.idsJusqua < this.total) plusTard(etape, 0);
      else this.enFond = false;
    };
    plusTard(etape, DELAI_AVANT_PREPARATION);
  }

  private positionDe(id: string): number | undefined {
    if (this.idsJusqua < this.total) this.entrerIds();
    const cases = this.cases;
    const masque = cases.length - 1;
    for (let i = hacher(id) & masque; ; i = (i + 1) & masque) {
      const occupee = cases[i]!;
      if (occupee === 0) return undefined;
      if (this.idCharge(occupee - 1) === id) return occupee - 1;
    }
  }

  // The rows written since the load, replacing a loaded row or new.
  lignesEcrites(): ReadonlyMap<string, Row> {
    return this.surcouche;
  }

  get size(): number {
    return this.total - this.mortes.size - this.remplacees.size + this.surcouche.size;
  }

  get(id: string): Row | undefined {
    const ecrite = this.surcouche.get(id);
    if (ecrite !== undefined || this.total === 0) return ecrite;
    const position = this.positionDe(id);
    return position !== undefined && this.chargeeVivante(position) ? this.ligneChargee(position) : undefined;
  }

  has(id: string): boolean {
    if (this.surcouche.has(id)) return true;
    if (this.total === 0) return false;
    const position = this.positionDe(id);
    return position !== undefined && this.chargeeVivante(position);
  }

  set(id: string, ligne: Row): this {
    if (!this.surcouche.has(id) && this.total > 0) {
      const position = this.positionDe(id);
      if (position !== undefined && this.chargeeVivante(position)) {
        this.remplacees.set(position, id);
        this.positionsRemplacees.set(id, position);
      }
    }
    this.surcouche.set(id, ligne);
    return this;
  }

  delete(id: string): boolean {
    if (this.surcouche.delete(id)) {
      const position = this.positionsRemplacees.get(id);
      if (position !== undefined) {
        this.positionsRemplacees.delete(id);
        this.remplacees.delete(position);
        this.mortes.add(position);
      }
      return true;
    }
    if (this.total === 0) return false;
    const position = this.positionDe(id);
    if (position === undefined || !this.chargeeVivante(position)) return false;
    this.mortes.add(position);
    return true;
  }

  clear(): void {
    this.parts = [];
    this.debuts = [];
    this.total = 0;
    this.mortes.clear();
    this.remplacees.clear();
    this.positionsRemplacees.clear();
    this.surcouche.clear();
    this.cases = new Int32Array(0);
    this.idsJusqua = 0;
    this.enFond = false;
    this.partTrouvee = 0;
    this.gen += 1;
  }

  // Rows deleted or written during an iteration are seen as they are when
  // reached, as a Map's would be.
  private *parcourir<T>(
    chargee: (part: PartDeTable, r: number) => T,
    ecrite: (id: string, ligne: Row) => T,
  ): Generator<T, undefined, unknown> {
    for (let k = 0; k < this.parts.length; k++) {
      const part = this.parts[k]!;
      const debut = this.debuts[k]!;
      for (let r = 0; r < part.total; r++) {
        const position = debut + r;
        if (this.mortes.size > 0 && this.mortes.has(position)) continue;
        const remplacante = this.remplacees.size > 0 ? this.remplacees.get(position) : undefined;
        if (remplacante === undefined) yield chargee(part, r);
        else yield ecrite(remplacante, this.surcouche.get(remplacante)!);
      }
    }
    for (const [id, ligne] of this.surcouche) if (!this.positionsRemplacees.has(id)) yield ecrite(id, ligne);
  }

  entries(): MapIterator<[string, Row]> {
    return this.parcourir<[string, Row]>(
      (part, r) => [part.id(r), part.ligne(r)],
      (id, ligne) => [id, ligne],
    );
  }

  keys(): MapIterator<string> {
    return this.parcourir(
      (part, r) => part.id(r),
      (id) => id,
    );
  }

  values(): MapIterator<Row> {
    return this.parcourir(
      (part, r) => part.ligne(r),
      (_id, ligne) => ligne,
    );
  }

  [Symbol.iterator](): MapIterator<[string, Row]> {
    return this.entries();
  }

  forEach(rappel: (ligne: Row, id: string, table: Map<string, Row>) => void, ceci?: unknown): void {
    for (const [id, ligne] of this.entries()) rappel.call(ceci, ligne, id, this);
  }
}
