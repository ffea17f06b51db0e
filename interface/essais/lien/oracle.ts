// What every device must end with: for each key, the operation with the
// greatest time; a deletion wins a tie with a put; between two puts (or two
// meta changes) at the same time, the greater canonical content.

import { jsonCanonique } from "../../link/jsonCanonique";
import { META_JOURNALISEES } from "../../link/metaJournalisee";
import type { Ligne, Operation, ValeurJson } from "../../link/operations";
import type { BaseEnMemoire } from "../../link/baseEnMemoire";
import type { CatalogueLien } from "../../link/contrats";

function cle(op: Operation): string {
  if (op.t === "meta") return `meta|${op.cle}|${op.entree}`;
  return `ligne|${op.table}|${op.t === "put" ? String(op.row.id) : op.id}`;
}

function rang(op: Operation): [number, number, string] {
  const contenu =
    op.t === "put"
      ? jsonCanonique({ ...op.row, updated_at: null })
      : op.t === "meta"
        ? jsonCanonique(op.valeur)
        : "";
  return [op.at, op.t === "del" ? 1 : 0, contenu];
}

function avant(a: Operation, b: Operation): boolean {
  const [x, y] = [rang(a), rang(b)];
  if (x[0] !== y[0]) return x[0] < y[0];
  if (x[1] !== y[1]) return x[1] < y[1];
  return x[2] < y[2];
}

export interface Etat {
  lignes: Map<string, string>;
  meta: Map<string, string>;
}

export function etatOracle(ops: readonly Operation[]): Etat {
  const gagnants = new Map<string, Operation>();
  for (const op of ops) {
    const k = cle(op);
    const g = gagnants.get(k);
    if (!g || avant(g, op)) gagnants.set(k, op);
  }
  const lignes = new Map<string, string>();
  const entrees = new Map<string, Map<string, ValeurJson>>();
  for (const op of gagnants.values()) {
    if (op.t === "put") {
      lignes.set(
        `${op.table}|${String(op.row.id)}`,
        jsonCanonique({ ...op.row, updated_at: new Date(op.at).toISOString() }),
      );
    } else if (op.t === "meta" && op.valeur !== null) {
      let m = entrees.get(op.cle);
      if (!m) entrees.set(op.cle, (m = new Map()));
      m.set(op.entree, op.valeur);
    }
  }
  const meta = new Map<string, string>();
  for (const [c, genre] of META_JOURNALISEES) {
    const m = entrees.get(c);
    if (!m || m.size === 0) continue;
    if (genre === "entier") meta.set(c, jsonCanonique(m.get("*") ?? null));
    else if (genre === "ensemble") meta.set(c, jsonCanonique([...m.keys()].sort()));
    else meta.set(c, jsonCanonique(Object.fromEntries(m)));
  }
  return { lignes, meta };
}

export function etatDeLaBase(base: BaseEnMemoire, catalogue: CatalogueLien): Etat {
  const lignes = new Map<string, string>();
  for (const table of catalogue.keys()) {
    for (const row of base.lignes(table) as Iterable<Ligne>)
      lignes.set(`${table}|${String(row.id)}`, jsonCanonique(row));
  }
  const meta = new Map<string, string>();
  for (const [c, genre] of META_JOURNALISEES) {
    const v = base.lireMeta(c);
    if (v === undefined || v === null) continue;
    if (genre === "ensemble") {
      const membres = Array.isArray(v) ? [...new Set(v.map(String))].sort() : [];
      if (membres.length > 0) meta.set(c, jsonCanonique(membres));
    } else if (genre === "carte") {
      if (typeof v === "object" && !Array.isArray(v) && Object.keys(v).length > 0)
        meta.set(c, jsonCanonique(v));
    } else meta.set(c, jsonCanonique(v));
  }
  return { lignes, meta };
}

// The differences, as readable lines; empty when equal.
export function ecarts(attendu: Etat, obtenu: Etat): string[] {
  const lignes: string[] = [];
  for (const genre of ["lignes", "meta"] as const) {
    const cles = new Set([...attendu[genre].keys(), ...obtenu[genre].keys()]);
    for (const k of [...cles].sort()) {
      const a = attendu[genre].get(k);
      const o = obtenu[genre].get(k);
      if (a !== o) lignes.push(`${k}: attendu ${a ?? "absent"}, obtenu ${o ?? "absent"}`);
    }
  }
  return lignes;
}
