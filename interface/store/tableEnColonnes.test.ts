// The table kept in columns must read exactly as a Map of the same rows
// would, whatever is written, deleted or reloaded, and its indexes must hold
// what the indexes of a Map hold. Each case is checked against a real Map
// given the same changes.

import { describe, expect, it, vi } from "vitest";
import type { Row } from "./catalogue";
import { IndexDesTables, type CleIndex } from "./indexMemoire";
import { partDeLignes, type PartDeTable } from "./partDeTable";
import { partCompacte } from "./codecs";
import { tableSpec } from "./catalogue";
import { TableEnColonnes } from "./tableEnColonnes";

// A small deterministic generator, so a failing sequence can be replayed.
function aleatoire(graine: number): (n: number) => number {
  let x = graine >>> 0 || 1;
  return (n) => {
    x ^= x << 13;
    x ^= x >>> 17;
    x ^= x << 5;
    return (x >>> 0) % n;
  };
}

const ligne = (id: string, carte: string, version: number | null): Row => ({
  id,
  card_id: carte,
  v: version,
});

// Loaded rows in parts of uneven sizes, one empty: row objects, or the
// host's compact columns (ids and keys as texts of one width, versions as
// padded numbers, one of them null) whose rows are made when read.
// The rows each part was made from: the reference Map is filled with them,
// never with what the part makes.
const sources = new WeakMap<PartDeTable, readonly Row[]>();
const remplirReference = (reference: Map<string, Row>, part: PartDeTable) => {
  for (const l of sources.get(part)!) reference.set(l.id, { ...l });
};

function partsChargees(
  n: number,
  tailles: readonly number[],
  forme: "lignes" | "colonnes" = "lignes",
): PartDeTable[] {
  const lignes = Array.from({ length: n }, (_, i) => ligne(`r${i}`, `c${i % 7}`, i === 3 ? null : 10 * i));
  const parts: PartDeTable[] = [];
  let debut = 0;
  for (const taille of tailles) {
    const tranche = lignes.slice(debut, debut + taille);
    debut += taille;
    if (forme === "lignes") {
      parts.push(partDeLignes(tranche));
      sources.set(parts.at(-1)!, tranche);
      continue;
    }
    // Ids of one width in a part are sent end to end, others as a list.
    const ids = tranche.map((l) => l.id);
    const largeurs = new Set(ids.map((id) => id.length));
    parts.push(
      partCompacte(
        tableSpec("review_logs")!,
        ["card_id", "id", "v"],
        [
          { largeur: 2, texte: tranche.map((l) => l.card_id).join("") },
          largeurs.size === 1 ? { largeur: [...largeurs][0]!, texte: ids.join("") } : ids,
          { largeur: 3, nombres: tranche.map((l) => String(l.v ?? "").padEnd(3, " ")).join("") },
        ],
        tranche.length,
      ),
    );
    sources.set(parts.at(-1)!, tranche);
  }
  return parts;
}

function charger(parts: PartDeTable[]): { table: TableEnColonnes; reference: Map<string, Row> } {
  const table = new TableEnColonnes();
  const reference = new Map<string, Row>();
  for (const part of parts) {
    table.ajouterPart(part);
    remplirReference(reference, part);
  }
  return { table, reference };
}

function memeContenu(table: TableEnColonnes, reference: Map<string, Row>, ids: readonly string[]): void {
  expect([...table.entries()]).toEqual([...reference.entries()]);
  expect([...table.keys()]).toEqual([...reference.keys()]);
  expect([...table.values()]).toEqual([...reference.values()]);
  expect([...table]).toEqual([...reference]);
  const vus: string[] = [];
  table.forEach((l, id, t) => {
    expect(t).toBe(table);
    expect(l.id).toBe(id);
    vus.push(id);
  });
  expect(vus).toEqual([...reference.keys()]);
  expect(table.size).toBe(reference.size);
  for (const id of ids) {
    expect(table.has(id)).toBe(reference.has(id));
    expect(table.get(id)).toEqual(reference.get(id));
  }
}

describe("a table kept in columns reads as a Map", () => {
  const ids = [...Array.from({ length: 40 }, (_, i) => `r${i}`), "n1", "n2", "n3", "absent"];

  it.each([
    ["one part", [30], "lignes"],
    ["uneven parts and an empty one", [7, 0, 13, 1, 9], "lignes"],
    ["uneven parts of columns", [7, 0, 13, 1, 9], "colonnes"],
    ["no loaded rows", [], "lignes"],
  ] as const)("through random writes, deletions and rewrites (%s)", (_nom, tailles, forme) => {
    for (let graine = 1; graine <= 25; graine++) {
      const hasard = aleatoire(graine);
      const { table, reference } = charger(partsChargees(30, tailles, forme));
      for (let pas = 0; pas < 60; pas++) {
        const id = ids[hasard(ids.length)]!;
        if (hasard(3) === 0) expect(table.delete(id)).toBe(reference.delete(id));
        else {
          const nouvelle = ligne(id, `c${hasard(7)}`, pas + 1);
          expect(table.set(id, nouvelle)).toBe(table);
          reference.set(id, nouvelle);
        }
      }
      memeContenu(table, reference, ids);
    }
  });

  it("sees the rows written and deleted while it is iterated as a Map does", () => {
    const { table, reference } = charger(partsChargees(10, [4, 6]));
    const changer = (t: Map<string, Row>, rang: number) => {
      if (rang === 2) {
        t.set("r1", ligne("r1", "x", 1)); // already seen: not seen again
        t.set("r5", ligne("r5", "x", 1)); // ahead: seen as rewritten, in place
        t.delete("r7"); // ahead: not seen
        t.set("n1", ligne("n1", "x", 1)); // new: seen last
      }
      if (rang === 6) {
        t.delete("n1");
        t.set("n2", ligne("n2", "x", 2));
      }
    };
    const parcourir = (t: Map<string, Row>) => {
      const vus: [string, unknown][] = [];
      let rang = 0;
      for (const [id, l] of t) {
        vus.push([id, l.v]);
        changer(t, rang++);
      }
      return vus;
    };
    expect(parcourir(table)).toEqual(parcourir(reference));
    memeContenu(table, reference, ["r1", "r5", "r7", "n1", "n2"]);
  });

  it("finds its ids again after parts come in after a lookup, and after being emptied", () => {
    const table = new TableEnColonnes();
    const [a, b] = partsChargees(3000, [1000, 2000]);
    table.ajouterPart(a!);
    expect(table.get("r999")?.id).toBe("r999");
    expect(table.has("r1000")).toBe(false);
    table.ajouterPart(b!);
    expect(table.get("r2999")?.id).toBe("r2999");
    expect(table.has("r1000")).toBe(true);
    table.clear();
    expect(table.size).toBe(0);
    expect(table.has("r5")).toBe(false);
    table.ajouterPart(partDeLignes([ligne("z", "c", 0)]));
    expect([...table.keys()]).toEqual(["z"]);
  });

  it("fills its id table in the background, in steps, and starts again after a reload", () => {
    vi.useFakeTimers();
    try {
      let lus = 0;
      const compter = (part: PartDeTable): PartDeTable => ({
        ...part,
        id: (r) => {
          lus += 1;
          return part.id(r);
        },
      });
      const table = new TableEnColonnes();
      for (const part of partsChargees(250_000, [150_000, 100_000])) table.ajouterPart(compter(part));
      table.preparerEnFond();
      vi.advanceTimersByTime(1_000);
      // One step so far: part of the ids.
      expect(lus).toBeGreaterThan(0);
      expect(lus).toBeLessThan(250_000);
      vi.runAllTimers();
      expect(lus).toBe(250_000);
      lus = 0;
      expect(table.get("r249999")?.id).toBe("r249999");
      expect(table.has("absent")).toBe(false);
      expect(lus).toBeLessThan(10);

      // A reload during the steps: the old steps stop, the next load's start.
      table.clear();
      table.ajouterPart(compter(partDeLignes([ligne("z", "c", 1)])));
      table.preparerEnFond();
      vi.runAllTimers();
      lus = 0;
      expect(table.get("z")?.id).toBe("z");
      expect(lus).toBeLessThan(3);
    } finally {
      vi.useRealTimers();
    }
  });

  it("makes the very rows a compact answer decodes to, only when read", () => {
    const spec = tableSpec("review_logs")!;
    const colonnes = ["card_id", "deleted_at", "id", "rating", "reviewed_at"];
    const valeurs = [["c1", "c2"], null, ["a", 7], [3, 1], ["2026-03-29T01:30:00.000Z", "x"]];
    const table = new TableEnColonnes();
    table.ajouterPart(partCompacte(spec, colonnes, valeurs, 2));
    expect(table.get("7")).toEqual({ card_id: "c2", deleted_at: null, id: "7", rating: 1, reviewed_at: "x" });
    expect([...table.keys()]).toEqual(["a", "7"]);
  });
});

describe("the indexes of a table kept in columns", () => {
  const parCarte: CleIndex = (l) => (typeof l.card_id === "string" ? l.card_id : null);
  // Rows in a group come in no promised order (a Map's index itself orders
  // them by when it was built): groups and rows are compared sorted.
  const parId = (a: readonly unknown[], b: readonly unknown[]) => (String(a[0]) < String(b[0]) ? -1 : 1);
  const contenu = (index: IndexDesTables, nom: string, lignes: Map<string, Row>) =>
    [...index.groupes(nom, lignes, parCarte)]
      .map(([cle, groupe]) => {
        const entrees = [...groupe.entries()].sort(parId);
        expect([...groupe.keys()].sort()).toEqual(entrees.map(([id]) => id));
        expect([...groupe.values()].map((l) => l.id).sort()).toEqual(entrees.map(([id]) => id));
        return [cle, groupe.size, entrees] as [string, number, unknown];
      })
      .sort(parId);

  it.each(["lignes", "colonnes"] as const)(
    "hold what a Map's indexes hold, through writes, deletions, key changes and reloads (%s)",
    (forme) => {
      for (let graine = 1; graine <= 25; graine++) {
        const hasard = aleatoire(graine);
        const index = new IndexDesTables();
        const { table, reference } = charger(partsChargees(40, [15, 25], forme));
        const ids = [...Array.from({ length: 45 }, (_, i) => `r${i}`), "n1", "n2"];
        // Built before, during and after the changes.
        if (graine % 2 === 0) {
          contenu(index, "colonnes", table);
          contenu(index, "carte", reference);
        }
        for (let pas = 0; pas < 50; pas++) {
          const id = ids[hasard(ids.length)]!;
          if (hasard(3) === 0) {
            index.oter("colonnes", table, id);
            index.oter("carte", reference, id);
          } else {
            // Some rows leave every group (no key).
            const carte = hasard(8) === 0 ? null : `c${hasard(5)}`;
            const nouvelle = ligne(id, carte as string, pas + 1);
            index.poser("colonnes", table, id, nouvelle);
            index.poser("carte", reference, id, nouvelle);
          }
          if (pas === 25)
            expect(contenu(index, "colonnes", table)).toEqual(contenu(index, "carte", reference));
        }
        expect(contenu(index, "colonnes", table)).toEqual(contenu(index, "carte", reference));
        for (const [cle, groupe] of index.groupes("colonnes", table, parCarte))
          for (const id of ids)
            expect(groupe.get(id)).toEqual(index.groupes("carte", reference, parCarte).get(cle)?.get(id));

        // A reload.
        table.clear();
        reference.clear();
        for (const part of partsChargees(12, [5, 7], forme)) {
          table.ajouterPart(part);
          remplirReference(reference, part);
        }
        index.remplacerTout("colonnes", table);
        index.remplacerTout("carte", reference);
        expect(contenu(index, "colonnes", table)).toEqual(contenu(index, "carte", reference));
      }
    },
  );
});
