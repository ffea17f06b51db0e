// The store against the real host: `orbilane --serve` with a temporary home,
// driven through the loopback bridge; the SQLite file checked with the
// `sqlite3` shell.
import { mkdirSync } from "node:fs";
import { join } from "node:path";
import { afterAll, beforeAll, beforeEach, describe, expect, it, vi } from "vitest";
import { demarrerHote, sqlite3, type HoteEssai } from "../essais/hoteEssai";
import { definirStockageLocal, setVaultRoot, vaultRoot } from "../hote/reglagesLocaux";
import {
  appliquerDistant,
  creerMagasin,
  ecouterChangement,
  flushLocalWrites,
  initLocalDB,
  localDB,
  localUpsert,
  magasinDeLaFenetre,
  modifierMetaDistante,
  observerLesEcritures,
  ouvrirMagasin,
  withBulkWrites,
  type Magasin,
  type WriteOp,
} from "./localDB";
import { writeRow } from "./ecriture";
import { removeDeckCascade, removeTreeCascade } from "./cascades";
import { updateFlashNoteFields, upsertFlashNote } from "../cards/magasin/notesFlash";
import { enregistrerSuppression, lireSuppressions } from "./suppressions";
import { findInvisible } from "../library/invisibles";
import { creerBackendSqlite } from "./backendSqlite";
import { tableSpec } from "./catalogue";
import { decoderLigne } from "./codecs";
import { dbQuery } from "../hote/commandesHote";
import { attendreQue } from "../essais/attente";

let hote: HoteEssai;
let coffre: string;
let base: string;
let numero = 0;

function reglagesNeufs() {
  const valeurs = new Map<string, string>();
  definirStockageLocal({
    getItem: (cle) => valeurs.get(cle) ?? null,
    setItem: (cle, valeur) => void valeurs.set(cle, valeur),
    removeItem: (cle) => void valeurs.delete(cle),
  });
}

// A fresh, empty vault folder (a missing one would be taken for a vault
// that moved).
function dossierNeuf(): string {
  numero += 1;
  const dossier = join(hote.dossier, "coffres", `c${numero}`);
  mkdirSync(dossier, { recursive: true });
  return dossier;
}

// A fresh vault folder, remembered, and the store opened on it.
async function nouveauCoffre(preparer?: (fichier: string) => void) {
  coffre = dossierNeuf();
  base = join(coffre, "orbilane.db");
  preparer?.(base);
  reglagesNeufs();
  setVaultRoot(coffre);
  expect(await initLocalDB()).toEqual({ status: "ready", backend: "sqlite" });
}

beforeAll(async () => {
  hote = await demarrerHote();
});
afterAll(async () => {
  magasinDeLaFenetre().fermerPont();
  await hote?.arreter();
});
beforeEach(() => {
  observerLesEcritures(null);
  vi.restoreAllMocks();
});

describe("opening", () => {
  it("needs a vault when none is remembered or found", async () => {
    reglagesNeufs();
    expect(await initLocalDB()).toEqual({ status: "needs-vault" });
  });

  it("extends a database that lacks catalogue columns and keeps its rows", async () => {
    await nouveauCoffre((fichier) =>
      sqlite3(
        fichier,
        `CREATE TABLE "notes" ("id" TEXT PRIMARY KEY, "deck_id", "type", "updated_at", "en_plus");
         INSERT INTO "notes" VALUES ('n1', 'k', 'basic', '2025-01-01T00:00:00.000Z', 'gardé');`,
      ),
    );
    const colonnes = sqlite3(base, `PRAGMA table_info("notes")`).map((c) => c.name);
    expect(colonnes).toEqual([
      "id",
      "deck_id",
      "type",
      "updated_at",
      "en_plus",
      "fields",
      "source_document_id",
      "source_chunk_id",
      "notion_id",
      "ai_generated",
      "created_at",
      "deleted_at",
      "row_version",
    ]);
    expect(localDB.getSync("notes", "n1")).toMatchObject({ type: "basic", en_plus: "gardé", fields: null });
    expect(sqlite3(base, `SELECT count(*) AS n FROM sqlite_master WHERE type = 'table'`)[0]?.n).toBe(30);
    // A rewrite keeps only catalogue columns in the row, the extra column stays untouched.
    await writeRow("notes", "n1", { type: "cloze" });
    await flushLocalWrites();
    expect(sqlite3(base, `SELECT type, en_plus FROM notes`)).toEqual([{ type: "cloze", en_plus: "gardé" }]);
  });

  it("loads a table read in rowid ranges whole, in rowid order, with the rows db_query gives", async () => {
    await nouveauCoffre();
    sqlite3(
      base,
      `ALTER TABLE decks ADD COLUMN "en_plus";
       WITH RECURSIVE s(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM s WHERE i < 30)
       INSERT INTO decks (id, name, is_dynamic, filter, position, en_plus)
       SELECT 'k' || (31 - i), 'Deck ' || i, i % 2, '{"n":' || i || '}', i, CASE WHEN i % 7 = 0 THEN 'x' END FROM s;
       DELETE FROM decks WHERE position IN (3, 4, 5, 6, 20, 30);`,
    );
    const decks = tableSpec("decks")!;
    const attendues = (await dbQuery(`SELECT * FROM decks ORDER BY rowid`)).map((l) =>
      decoderLigne(decks, l),
    );
    expect(attendues).toHaveLength(24);
    expect(attendues[0]).toMatchObject({ id: "k30", is_dynamic: true, filter: { n: 1 }, en_plus: null });
    const backend = creerBackendSqlite(4);
    await backend.open();
    const lignes = (await backend.loadAll()).decks!;
    expect(lignes).toEqual(attendues);
    expect(lignes.map((l) => Object.keys(l))).toEqual(attendues.map((l) => Object.keys(l)));
    // A store opening on it takes the parts as they come, in the same order.
    const autre = creerMagasin();
    await autre.charger(creerBackendSqlite(4));
    expect(autre.localDB.getAllSync("decks")).toEqual(attendues);
    expect(autre.localDB.getAllSync("notes")).toEqual([]);
  });

  it("loads review logs kept in columns with the rows db_query gives, fixed-width texts or not", async () => {
    await nouveauCoffre();
    // Parts of 4 rowids: some whose ids and times are all of one width, one
    // with a longer id, one with a missing time, one with a non-ASCII id.
    sqlite3(
      base,
      `WITH RECURSIVE s(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM s WHERE i < 20)
       INSERT INTO review_logs (id, card_id, rating, state_before, stability, reviewed_at, updated_at)
       SELECT CASE i WHEN 6 THEN 'r-longer-06' WHEN 15 THEN 'r-é15' ELSE printf('r-%02d', i) END,
              printf('c%d', i % 3), 1 + i % 4, CASE WHEN i % 2 THEN 'review' ELSE 'new' END, i / 3.0,
              CASE i WHEN 10 THEN NULL ELSE printf('2026-03-%02dT01:00:00.000Z', i) END,
              printf('2026-03-%02dT01:00:00.000Z', i) FROM s;
       WITH RECURSIVE s(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM s WHERE i < 10)
       INSERT INTO decks (id, name) SELECT printf('k%02d', 11 - i), 'Deck ' || i FROM s;`,
    );
    const logs = tableSpec("review_logs")!;
    const attendues = (await dbQuery(`SELECT * FROM review_logs ORDER BY rowid`)).map((l) =>
      decoderLigne(logs, l),
    );
    expect(attendues).toHaveLength(20);
    const magasin = creerMagasin();
    await magasin.charger(creerBackendSqlite(4));
    const lues = magasin.localDB.getAllSync("review_logs");
    expect(lues).toEqual(attendues);
    expect(lues.map((l) => Object.keys(l))).toEqual(attendues.map((l) => Object.keys(l)));
    // The parts of several tables are read among one another; each table's
    // come in order.
    expect(magasin.localDB.getAllSync("decks").map((l) => l.id)).toEqual(
      (await dbQuery<{ id: string }>(`SELECT id FROM decks ORDER BY rowid`)).map((l) => l.id),
    );
    for (const id of ["r-01", "r-longer-06", "r-é15", "r-20"])
      expect(magasin.localDB.getSync("review_logs", id)).toEqual(attendues.find((l) => l.id === id));
    expect(magasin.localDB.getSync("review_logs", "r-99")).toBeUndefined();
    const parCarte = magasin.localDB.indexSync("review_logs", (l) => String(l.card_id));
    expect([...(parCarte.get("c0")?.keys() ?? [])]).toEqual([
      "r-03",
      "r-longer-06",
      "r-09",
      "r-12",
      "r-é15",
      "r-18",
    ]);
  });

  it("tells how far its load has come by the rowids read, and nothing once it ends", async () => {
    await nouveauCoffre();
    // Parts of 4 rowids: 20 review logs in 5 parts, 10 decks in parts of 4,
    // 4 and 2, read among one another.
    sqlite3(
      base,
      `WITH RECURSIVE s(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM s WHERE i < 20)
       INSERT INTO review_logs (id, card_id, rating) SELECT printf('r-%02d', i), 'c', 3 FROM s;
       WITH RECURSIVE s(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM s WHERE i < 10)
       INSERT INTO decks (id, name) SELECT printf('k%02d', i), 'Deck ' || i FROM s;`,
    );
    const magasin = creerMagasin();
    const entendues: (number | null)[] = [];
    magasin.avancee.abonner(() => entendues.push(magasin.avancee.actuel));
    await magasin.charger(creerBackendSqlite(4));
    expect(entendues).toEqual([0, ...[4, 8, 12, 16, 20, 24, 26].map((n) => n / 30), 1, null]);
    // Nor after a load that fails.
    entendues.length = 0;
    const panne = { ...creerBackendSqlite(4), parcourir: () => Promise.reject("lecture en panne") };
    await expect(magasin.charger(panne)).rejects.toBe("lecture en panne");
    expect(entendues).toEqual([0, null]);
  });

  it("lands the writes queued for a vault in it before opening another", async () => {
    await nouveauCoffre();
    const premier = base;
    for (let i = 0; i < 30; i++) localUpsert("decks", `seul${i}`, { name: `${i}` });
    void withBulkWrites(() => {
      for (let i = 0; i < 700; i++) localUpsert("review_logs", `masse${i}`, { rating: 3 });
    });
    void localDB.setMeta("deckDirs", { k: "Decks/K" });
    const second = dossierNeuf();
    setVaultRoot(second);
    expect(await initLocalDB()).toEqual({ status: "ready", backend: "sqlite" });
    const compter = (fichier: string) =>
      sqlite3(
        fichier,
        `SELECT (SELECT count(*) FROM decks) AS decks, (SELECT count(*) FROM review_logs) AS logs,
                (SELECT count(*) FROM _meta WHERE k = 'deckDirs') AS meta`,
      )[0];
    expect(compter(premier)).toEqual({ decks: 30, logs: 700, meta: 1 });
    expect(compter(join(second, "orbilane.db"))).toEqual({ decks: 0, logs: 0, meta: 0 });
    expect(localDB.getAllSync("decks")).toEqual([]);
  });

  it("remembers the vault it opened", async () => {
    await nouveauCoffre();
    expect(vaultRoot()).toBe(coffre);
  });
});

describe("values and versions in the file", () => {
  beforeAll(async () => nouveauCoffre());

  it("round-trips booleans and JSON columns", async () => {
    await writeRow("notes", "n", { fields: { front: "é", tags: ["a"] }, ai_generated: true });
    await writeRow("qcm_answers", "r", { selected: [2, 3] });
    await localDB.setMeta("deckDirs", { k: "Decks/K" });
    await flushLocalWrites();
    expect(sqlite3(base, `SELECT fields, ai_generated FROM notes WHERE id = 'n'`)).toEqual([
      { fields: '{"front":"é","tags":["a"]}', ai_generated: 1 },
    ]);
    expect(sqlite3(base, `SELECT options, selected, is_correct FROM qcm_answers`)).toEqual([
      { options: "[]", selected: "[2,3]", is_correct: 0 },
    ]);
    expect(sqlite3(base, `SELECT v FROM _meta WHERE k = 'deckDirs'`)).toEqual([{ v: '{"k":"Decks/K"}' }]);
    const autre = creerMagasin();
    await ouvrirMagasin(autre);
    expect(autre.localDB.getSync("notes", "n")).toMatchObject({
      fields: { front: "é", tags: ["a"] },
      ai_generated: true,
    });
    expect(autre.localDB.getSync("qcm_answers", "r")).toMatchObject({ is_correct: false, selected: [2, 3] });
    expect(await autre.localDB.getMeta("deckDirs")).toEqual({ k: "Decks/K" });
    autre.fermerPont();
  });

  it("gives two writes of one row in the same millisecond versions one millisecond apart", async () => {
    vi.useFakeTimers({ toFake: ["Date"] });
    vi.setSystemTime(new Date("2026-03-29T00:59:59.999Z"));
    try {
      localUpsert("decks", "meme", { name: "a" });
      localUpsert("decks", "meme", { name: "b" });
    } finally {
      vi.useRealTimers();
    }
    await flushLocalWrites();
    expect(sqlite3(base, `SELECT name, updated_at FROM decks WHERE id = 'meme'`)).toEqual([
      { name: "b", updated_at: "2026-03-29T01:00:00.000Z" },
    ]);
  });

  it("keeps the one-row rule of versions when rows share a statement", async () => {
    // [id, stored updated_at (null: no row), written updated_at, whether the written row wins]
    const cas: [string, string | null, string | null, boolean][] = [
      ["absente", null, "2026-02-01T00:00:00.000Z", true],
      ["plus-ancienne", "2026-01-31T23:59:59.999Z", "2026-02-01T00:00:00.000Z", true],
      ["plus-recente", "2026-02-01T00:00:00.001Z", "2026-02-01T00:00:00.000Z", false],
      ["egale", "2026-02-01T00:00:00.000Z", "2026-02-01T00:00:00.000Z", false],
      ["zone-plus-ancienne", "2026-02-01T00:59:59.999+01:00", "2026-02-01T00:00:00.000Z", true],
      ["zone-plus-recente", "2026-02-01T01:00:00.001+01:00", "2026-02-01T00:00:00.000Z", false],
      ["stockee-sans-version", "hier", "2026-02-01T00:00:00.000Z", true],
      ["ecrite-sans-version", "2026-03-01T00:00:00.000Z", null, true],
      ["ecrite-sans-millisecondes", "2026-02-01T00:00:00.500Z", "2026-02-01T00:00:01Z", true],
      ["avant-1970", "1969-12-31T23:59:59.998Z", "1969-12-31T23:59:59.999Z", true],
      ["avant-1970-plus-recente", "1970-01-01T00:00:00.000Z", "1969-12-31T23:59:59.999Z", false],
    ];
    const valeurs = cas
      .filter(([, stockee]) => stockee !== null)
      .map(([id, stockee]) => `('${id}', 'stockee', '${stockee}')`);
    sqlite3(base, `INSERT INTO decks (id, name, updated_at) VALUES ${valeurs.join(", ")}`);
    const ecrites: WriteOp[] = cas.map(([id, , ecrite]) => ({
      kind: "put",
      table: "decks",
      row: { id, name: "ecrite", updated_at: ecrite },
    }));
    await creerBackendSqlite().write(ecrites);
    const noms = new Map(
      sqlite3(
        base,
        `SELECT id, name FROM decks WHERE id IN (${cas.map(([id]) => `'${id}'`).join(", ")})`,
      ).map((ligne) => [ligne.id, ligne.name]),
    );
    expect(cas.map(([id, , , gagne]) => [id, noms.get(id)])).toEqual(
      cas.map(([id, , , gagne]) => [id, gagne ? "ecrite" : "stockee"]),
    );
  });

  it("persists and journals what a throwing bulk wrote", async () => {
    const journal: WriteOp[][] = [];
    observerLesEcritures((ops) => void journal.push(ops));
    await expect(
      withBulkWrites(async () => {
        for (let i = 0; i < 620; i++) localUpsert("review_logs", `log${i}`, { rating: 3 });
        throw new Error("coupure");
      }),
    ).rejects.toThrow("coupure");
    await flushLocalWrites();
    expect(journal.map((ops) => ops.length)).toEqual([620]);
    expect(sqlite3(base, `SELECT count(*) AS n FROM review_logs`)).toEqual([{ n: 620 }]);
  });

  it("keeps rows with deleted_at out of every reader", async () => {
    sqlite3(
      base,
      `INSERT INTO decks (id, name, deleted_at) VALUES ('efface', 'vieux', '2025-01-01T00:00:00.000Z');
       INSERT INTO notes (id, deck_id, type, deleted_at) VALUES ('note-effacee', 'nulle-part', 'basic', '2025-01-01T00:00:00.000Z');
       INSERT INTO subjects (id, semester_id, name, deleted_at) VALUES ('m-efface', 'aucun', 'x', '2025-01-01T00:00:00.000Z');`,
    );
    const autre = creerMagasin();
    await ouvrirMagasin(autre);
    expect(autre.localDB.getSync("decks", "efface")).toBeDefined();
    autre.fermerPont();
    await initLocalDB();
    await expect(upsertFlashNote("n-x", "efface", "basic", {})).rejects.toThrow("Ce deck n'existe plus.");
    const invisibles = await findInvisible();
    expect(invisibles.notes.map((n) => n.id)).not.toContain("note-effacee");
    expect(invisibles.noeuds.map((n) => n.id)).not.toContain("m-efface");
    await writeRow("documents", "d-sous", { subject_id: "m-efface" });
    await removeTreeCascade("semesters", "aucun");
    expect(localDB.getSync("documents", "d-sous")?.subject_id).toBe("m-efface");
  });
});

describe("windows", () => {
  let autre: Magasin;
  beforeAll(async () => {
    await nouveauCoffre();
    autre = creerMagasin();
    await ouvrirMagasin(autre);
    await Promise.all([autre.pontPret(), magasinDeLaFenetre().pontPret()]);
  });
  afterAll(() => autre.fermerPont());

  const remote = (prefixe: string, n: number): WriteOp[] =>
    Array.from({ length: n }, (_, i) => ({
      kind: "put",
      table: "cards",
      row: { id: `${prefixe}${i}`, note_id: "n", updated_at: "2026-01-05T08:00:00.000Z", deleted_at: null },
    }));

  // Rows put straight into the file show up in the other window only when it
  // reloads their table.
  const marquer = (table: string, id: string) => sqlite3(base, `INSERT INTO ${table} (id) VALUES ('${id}')`);

  it("sends 200 remote operations as a list and reloads the other window's tables after 201", async () => {
    marquer("cards", "marqueur");
    marquer("exams", "marqueur");
    await appliquerDistant(remote("a", 200));
    await attendreQue(() => autre.localDB.getSync("cards", "a199") !== undefined);
    expect(autre.localDB.getSync("cards", "marqueur")).toBeUndefined();
    await appliquerDistant(remote("b", 201));
    await attendreQue(() => autre.localDB.getSync("cards", "marqueur") !== undefined);
    expect(autre.localDB.getAllSync("cards").length).toBe(402);
    expect(autre.localDB.getSync("exams", "marqueur")).toBeUndefined();
    expect(sqlite3(base, `SELECT count(*) AS n FROM cards`)).toEqual([{ n: 402 }]);
  });

  it("sends a small bulk as its rows, and reloads only the tables of a large one", async () => {
    marquer("review_logs", "marqueur");
    marquer("decks", "marqueur");
    let changements = 0;
    const arreter = autre.ecouterChangement(() => (changements += 1));
    // A rating: the card and its review log.
    await withBulkWrites(() => {
      localUpsert("cards", "notee", { state: "review" });
      localUpsert("review_logs", "log-note", { card_id: "notee", rating: 3 });
    });
    await attendreQue(() => autre.localDB.getSync("review_logs", "log-note") !== undefined);
    expect(autre.localDB.getSync("cards", "notee")?.state).toBe("review");
    expect(autre.localDB.getSync("review_logs", "marqueur")).toBeUndefined();
    expect(changements).toBe(1);

    await withBulkWrites(() => {
      for (let i = 0; i < 250; i++) localUpsert("review_logs", `lot${i}`, { rating: 2 });
    });
    await attendreQue(() => autre.localDB.getSync("review_logs", "marqueur") !== undefined);
    arreter();
    expect(autre.localDB.getAllSync("review_logs").length).toBe(252);
    expect(autre.localDB.getSync("decks", "marqueur")).toBeUndefined();
    expect(changements).toBe(2);
  });

  it("hands single writes to the other window, never back to itself", async () => {
    let propres = 0;
    const arreter = ecouterChangement(() => (propres += 1));
    localUpsert("decks", "partage", { name: "vu ailleurs" });
    await attendreQue(() => autre.localDB.getSync("decks", "partage")?.name === "vu ailleurs");
    autre.localUpsert("decks", "retour", { name: "de l'autre" });
    await attendreQue(() => localDB.getSync("decks", "retour") !== undefined);
    await new Promise((r) => setTimeout(r, 50));
    arreter();
    // One event for its own write, one for the other window's: none for an echo.
    expect(propres).toBe(2);
  });
});

describe("mended faults", () => {
  beforeAll(async () => nouveauCoffre());

  it("takes remote rows the database refused back out of memory, and accepts the retry", async () => {
    localUpsert("notes", "existante", { type: "basic" });
    await flushLocalWrites();
    const avant = localDB.getSync("notes", "existante");
    sqlite3(
      base,
      `CREATE TRIGGER refus BEFORE INSERT ON notes WHEN NEW.id = 'refusee' BEGIN SELECT RAISE(ABORT, 'refusée'); END;`,
    );
    const ops: WriteOp[] = [
      {
        kind: "put",
        table: "notes",
        row: { id: "existante", type: "cloze", updated_at: "2030-01-01T00:00:00.000Z" },
      },
      {
        kind: "put",
        table: "notes",
        row: { id: "refusee", type: "basic", updated_at: "2030-01-01T00:00:00.000Z" },
      },
    ];
    await expect(appliquerDistant(ops)).rejects.toMatch("refusée");
    expect(localDB.getSync("notes", "refusee")).toBeUndefined();
    expect(localDB.getSync("notes", "existante")).toBe(avant);
    sqlite3(base, `DROP TRIGGER refus`);
    await appliquerDistant(ops);
    expect(sqlite3(base, `SELECT id, type FROM notes ORDER BY id`)).toEqual([
      { id: "existante", type: "cloze" },
      { id: "refusee", type: "basic" },
    ]);
  });

  it("writes a bulk behind the writes queued before it", async () => {
    localUpsert("decks", "occupe", { name: "x" });
    localUpsert("decks", "d", { name: "simple" });
    await withBulkWrites(() => localUpsert("decks", "d", { name: "en masse" }));
    await flushLocalWrites();
    expect(sqlite3(base, `SELECT name FROM decks WHERE id = 'd'`)).toEqual([{ name: "en masse" }]);
  });

  it("changes notes.fields when a note's fields are edited", async () => {
    await writeRow("decks", "k", {});
    await upsertFlashNote("n", "k", "basic", { front: "avant" });
    await updateFlashNoteFields("n", { front: "après", back: "verso" });
    await flushLocalWrites();
    expect(sqlite3(base, `SELECT fields FROM notes WHERE id = 'n'`)).toEqual([
      { fields: '{"front":"après","back":"verso"}' },
    ]);
  });

  it("keeps a deletion-log entry from another device that arrives during a flush", async () => {
    enregistrerSuppression("ici", "notes");
    await new Promise((r) => setTimeout(r, 1));
    await modifierMetaDistante("suppressions", (v) => ({
      ...(v as object),
      ailleurs: { t: "decks", at: new Date().toISOString() },
    }));
    expect(Object.keys(await lireSuppressions()).sort()).toEqual(["ailleurs", "ici"]);
    const stocke = JSON.parse(String(sqlite3(base, `SELECT v FROM _meta WHERE k = 'suppressions'`)[0]?.v));
    expect(Object.keys(stocke).sort()).toEqual(["ailleurs", "ici"]);
  });

  it("runs a cascade over many rows as one batch and one change event", async () => {
    await writeRow("decks", "gros", {});
    await withBulkWrites(async () => {
      for (let i = 0; i < 300; i++)
        await upsertFlashNote(`g${i}`, "gros", "basic_reversed", { front: `${i}` });
    });
    await flushLocalWrites();
    const envoyer = globalThis.fetch;
    const lots: string[] = [];
    vi.spyOn(globalThis, "fetch").mockImplementation((adresse, init) => {
      if (typeof init?.body === "string" && init.body.includes('"cmd":"db_batch"')) lots.push(init.body);
      return envoyer(adresse, init);
    });
    let evenements = 0;
    const arreter = ecouterChangement(() => (evenements += 1));
    await removeDeckCascade("gros");
    await flushLocalWrites();
    arreter();
    expect(evenements).toBe(1);
    expect(lots.length).toBe(2); // 901 deletions: slices of 500
    expect(sqlite3(base, `SELECT count(*) AS n FROM cards WHERE note_id LIKE 'g%'`)).toEqual([{ n: 0 }]);
  });
});
