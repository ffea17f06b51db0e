// Two devices end to end: two real hosts, each with its own home and its own
// device database, open the same iCloud vault (the container is the vault
// root), so they share one journal folder. Each runs its own store and
// DeviceLink; edits made on both sides converge, in memory and in both SQLite
// files.

import { mkdirSync, mkdtempSync, readdirSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { afterAll, beforeAll, describe, expect, it, vi } from "vitest";
import { sqlite3 } from "../essais/hoteEssai";
import { CATALOGUE } from "../store/catalogue";
import type { AppareilHote } from "../essais/lien/appareilHote";

let racine: string;
let conteneur: string;
let a: AppareilHote;
let b: AppareilHote;

// A fresh module registry per device: its own host façade, store and engine.
async function appareil(id: string): Promise<AppareilHote> {
  vi.resetModules();
  const { demarrerAppareil } = await import("../essais/lien/appareilHote");
  return demarrerAppareil(id, conteneur, {
    ORBILANE_ICLOUD_ESSAI: conteneur,
    ORBILANE_BASE_ESSAI: join(racine, `${id}.db`),
  });
}

// Deletions and meta changes take their time when the engine records them,
// on its own queue: `x` has recorded (and written out) what it was given, and
// the next change anywhere comes later.
async function ensuite(x: AppareilHote): Promise<void> {
  await x.lien.vider();
  await new Promise((r) => setTimeout(r, 3));
}

async function synchroniser(): Promise<void> {
  for (const x of [a, b]) await x.lien.vider();
  for (const x of [a, b]) await x.lien.tirer();
  for (const x of [a, b]) await x.magasin.flushLocalWrites();
}

// A table as every reader sees it: rows marked deleted left out, absent and
// null columns alike.
function tableVisible(x: AppareilHote, table: string): Record<string, unknown>[] {
  return x.magasin.localDB
    .getAllSync(table)
    .filter((r) => r.deleted_at === null || r.deleted_at === undefined)
    .map((r) => Object.fromEntries(Object.entries(r).filter(([, v]) => v !== null && v !== undefined)))
    .sort((p, q) => String(p.id).localeCompare(String(q.id)));
}

function ids(x: AppareilHote, table: string): string[] {
  return tableVisible(x, table).map((r) => String(r.id));
}

const fichierDe = (x: AppareilHote) => x.coffre.dbPath;

beforeAll(async () => {
  vi.spyOn(console, "warn").mockImplementation(() => undefined);
  racine = mkdtempSync(join(tmpdir(), "orbilane-deux-appareils-"));
  conteneur = join(racine, "conteneur");
  mkdirSync(conteneur);
  a = await appareil("A");
  b = await appareil("B");
});

afterAll(async () => {
  await a?.arreter();
  await b?.arreter();
  rmSync(racine, { recursive: true, force: true });
  vi.restoreAllMocks();
});

describe("deux appareils réels sur un même journal", () => {
  it("ont chacun leur base hors du conteneur, et leur propre connexion à l'hôte", async () => {
    expect(a.coffre.root).toBe(conteneur);
    expect(b.coffre.root).toBe(conteneur);
    expect(fichierDe(a)).toBe(join(racine, "A.db"));
    expect(fichierDe(b)).toBe(join(racine, "B.db"));
    // A row written on A reaches A's file only.
    a.magasin.localUpsert("decks", "avant-lien", { name: "Écrit avant le lien" });
    await a.magasin.flushLocalWrites();
    expect(sqlite3(fichierDe(a), `SELECT id FROM decks`)).toEqual([{ id: "avant-lien" }]);
    expect(sqlite3(fichierDe(b), `SELECT id FROM decks`)).toEqual([]);
  });

  it("convergent après des modifications des deux côtés : lignes, suppressions, méta des trois genres", async () => {
    // What A held before linking travels with its snapshot.
    await a.magasin.localDB.setMeta("postitTypes", [{ id: "p1", label: "À revoir" }]);
    a.relier();
    b.relier();
    expect(await a.lien.publierInstantane()).toBe(2);
    expect(await a.lien.publierInstantane()).toBe(0);

    a.magasin.localUpsert("decks", "d1", { name: "Électricité" });
    a.magasin.localUpsert("notes", "n1", {
      deck_id: "d1",
      type: "basic",
      fields: { recto: "U", verso: "RI" },
    });
    a.magasin.localUpsert("cards", "c1", { note_id: "n1", template_index: 0, state: 0 });
    b.magasin.localUpsert("decks", "d2", { name: "Optique" });
    b.magasin.localUpsert("notes", "m1", {
      deck_id: "d2",
      type: "basic",
      fields: { recto: "n", verso: "c/v" },
    });
    await synchroniser();
    for (const x of [a, b]) {
      expect(ids(x, "decks")).toEqual(["avant-lien", "d1", "d2"]);
      expect(ids(x, "notes")).toEqual(["m1", "n1"]);
      expect(await x.magasin.localDB.getMeta("postitTypes")).toEqual([{ id: "p1", label: "À revoir" }]);
    }

    // An edit on A, deleted later on B: gone on both.
    a.magasin.localUpsert("notes", "n1", {
      deck_id: "d1",
      type: "basic",
      fields: { recto: "U", verso: "R×I" },
    });
    await ensuite(a);
    b.magasin.localDelete("notes", "n1");
    // A deletion on A, edited later on B: the edit survives on both.
    a.magasin.localDelete("decks", "d2");
    await ensuite(a);
    b.magasin.localUpsert("decks", "d2", { name: "Optique géométrique" });
    // Deleted then re-created under the same id on A: the new row lives on.
    a.magasin.localDelete("cards", "c1");
    a.magasin.localUpsert("cards", "c1", { note_id: "m1", template_index: 0, state: 1 });
    // New rows on both sides.
    a.magasin.localUpsert("cards", "c2", { note_id: "m1", template_index: 1, state: 0 });
    b.magasin.localUpsert("notes", "m2", {
      deck_id: "d2",
      type: "basic",
      fields: { recto: "f", verso: "1/f" },
    });
    // Meta, "carte": one entry each side, then a change on A removed later on B.
    await a.magasin.modifierMeta("docFiles", (v) => ({
      ...(v as object),
      docA: "Cours/a.pdf",
      commun: "Cours/v1.pdf",
    }));
    await b.magasin.modifierMeta("docFiles", (v) => ({ ...(v as object), docB: "Cours/b.pdf" }));
    await synchroniser();
    await a.magasin.modifierMeta("docFiles", (v) => ({ ...(v as object), commun: "Cours/v2.pdf" }));
    await ensuite(a);
    await b.magasin.modifierMeta("docFiles", (v) => {
      const { commun: _retire, ...reste } = v as Record<string, string>;
      return reste;
    });
    // "ensemble": a member added on each side, one removed on A.
    await a.magasin.modifierMeta("deckArchivesVues", (v) => [
      ...((v as string[]) ?? []),
      "a.orbilane.zip",
      "x.orbilane.zip",
    ]);
    await b.magasin.modifierMeta("deckArchivesVues", (v) => [...((v as string[]) ?? []), "b.orbilane.zip"]);
    await a.magasin.modifierMeta("deckArchivesVues", (v) =>
      (v as string[]).filter((m) => m !== "x.orbilane.zip"),
    );
    // "entier": the later whole value wins.
    await a.magasin.localDB.setMeta("surlignageTypes", ["jaune"]);
    await ensuite(a);
    await b.magasin.localDB.setMeta("surlignageTypes", ["vert", "rose"]);
    await synchroniser();

    for (const x of [a, b]) {
      expect(ids(x, "notes")).toEqual(["m1", "m2"]);
      expect(ids(x, "decks")).toEqual(["avant-lien", "d1", "d2"]);
      expect(x.magasin.localDB.getSync("decks", "d2")?.name).toBe("Optique géométrique");
      expect(ids(x, "cards")).toEqual(["c1", "c2"]);
      expect(x.magasin.localDB.getSync("cards", "c1")).toMatchObject({ note_id: "m1", state: 1 });
      expect(await x.magasin.localDB.getMeta("docFiles")).toEqual({
        docA: "Cours/a.pdf",
        docB: "Cours/b.pdf",
      });
      expect(((await x.magasin.localDB.getMeta("deckArchivesVues")) as string[]).sort()).toEqual([
        "a.orbilane.zip",
        "b.orbilane.zip",
      ]);
      expect(await x.magasin.localDB.getMeta("surlignageTypes")).toEqual(["vert", "rose"]);
    }
    for (const spec of CATALOGUE) expect(tableVisible(b, spec.table)).toEqual(tableVisible(a, spec.table));

    // Settled: nothing more to write out, nothing more to take in.
    for (const x of [a, b]) expect(await x.lien.vider()).toBe(0);
    for (const x of [a, b])
      expect(await x.lien.tirer()).toMatchObject({ appliquees: 0, lus: 0, illisibles: 0 });

    // Both database files, read with the sqlite3 shell, hold the same rows and
    // the same shared meta.
    const lignes = (fichier: string) =>
      ["decks", "notes", "cards"].map((table) =>
        sqlite3(fichier, `SELECT * FROM "${table}" WHERE deleted_at IS NULL ORDER BY id`),
      );
    // Map keys and set members may be held in another order on each side.
    const meta = (fichier: string) =>
      Object.fromEntries(
        sqlite3(
          fichier,
          `SELECT k, v FROM _meta WHERE k IN ('docFiles', 'deckArchivesVues', 'surlignageTypes', 'postitTypes')`,
        ).map(({ k, v }) => {
          const valeur = JSON.parse(String(v)) as unknown;
          return [k, k === "deckArchivesVues" ? (valeur as string[]).sort() : valeur];
        }),
      );
    expect(lignes(fichierDe(b))).toEqual(lignes(fichierDe(a)));
    expect(lignes(fichierDe(a)).map((t) => t.map((r) => r.id))).toEqual([
      ["avant-lien", "d1", "d2"],
      ["m1", "m2"],
      ["c1", "c2"],
    ]);
    expect(meta(fichierDe(a))).toEqual({
      docFiles: { docA: "Cours/a.pdf", docB: "Cours/b.pdf" },
      deckArchivesVues: ["a.orbilane.zip", "b.orbilane.zip"],
      surlignageTypes: ["vert", "rose"],
      postitTypes: [{ id: "p1", label: "À revoir" }],
    });
    expect(meta(fichierDe(b))).toEqual(meta(fichierDe(a)));

    // One journal folder, one sub-folder per device, nothing else.
    expect(readdirSync(join(conteneur, ".orbilane/journal")).sort()).toEqual(["A", "B"]);
  });
});
