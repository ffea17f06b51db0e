// Writes the store acknowledged, against the real host: whatever the order in
// which a bulk, a remote change and the database meet, the file ends with the
// row memory shows. Requests are held back to make a change come at a chosen
// step; the file is read with the sqlite3 shell.
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { sqlite3 } from "../essais/hoteEssai";
import { retenir } from "../essais/retenues";
import { dossierDeCoffre, hoteDuFichier, nouveauCoffre } from "../essais/coffreEssai";
import { attendreQue } from "../essais/attente";
import { setVaultRoot } from "../hote/reglagesLocaux";
import {
  appliquerDistant,
  flushLocalWrites,
  initLocalDB,
  localDB,
  localUpsert,
  localDelete,
  withBulkWrites,
  type WriteOp,
} from "./localDB";
import { writeRow } from "./ecriture";
import { reunirDeux, reunirLesEquivalents } from "./fusion";

const hote = hoteDuFichier();

beforeEach(() => {
  vi.useFakeTimers({ toFake: ["Date"] });
  vi.setSystemTime(new Date("2026-03-02T09:00:00.000Z"));
});
afterEach(() => {
  vi.useRealTimers();
  vi.restoreAllMocks();
});

// Another device's version of a row, later than any made here.
const distante = (table: string, id: string, colonnes: Record<string, string>): WriteOp => ({
  kind: "put",
  table,
  row: { id, ...colonnes, updated_at: "2026-03-02T10:00:00.000Z", deleted_at: null },
});

const enBase = (base: string, table: string, id: string) =>
  sqlite3(base, `SELECT * FROM ${table} WHERE id = '${id}'`).map(({ rowid: _, ...ligne }) => ligne);

// The row as the file holds it, compared with the one memory holds.
function colonnesEnBase(base: string, table: string, id: string, colonnes: string[]) {
  return enBase(base, table, id).map((ligne) => Object.fromEntries(colonnes.map((c) => [c, ligne[c]])));
}
function colonnesEnMemoire(table: string, id: string, colonnes: string[]) {
  const ligne = localDB.getSync(table, id);
  return ligne ? [Object.fromEntries(colonnes.map((c) => [c, ligne[c]]))] : [];
}

describe("a remote change that lands while a bulk is open", () => {
  it.each([
    {
      cas: "a newer remote row replaces the bulk's row",
      pendant: async () => {
        localUpsert("decks", "d", { name: "local" });
        await appliquerDistant([distante("decks", "d", { name: "distant" })]);
      },
      attendu: [{ name: "distant" }],
    },
    {
      cas: "a remote deletion removes the bulk's row",
      pendant: async () => {
        localUpsert("decks", "d", { name: "local" });
        await appliquerDistant([{ kind: "delete", table: "decks", id: "d" }]);
      },
      attendu: [],
    },
    {
      cas: "the bulk's later write replaces the remote row",
      pendant: async () => {
        localUpsert("decks", "d", { name: "local" });
        await appliquerDistant([distante("decks", "d", { name: "distant" })]);
        localUpsert("decks", "d", { name: "local, après" });
      },
      attendu: [{ name: "local, après" }],
    },
    {
      cas: "the bulk's later deletion removes the remote row",
      pendant: async () => {
        await appliquerDistant([distante("decks", "d", { name: "distant" })]);
        localDelete("decks", "d");
      },
      attendu: [],
    },
  ])("ends with the row the merge picked, in memory and in the file: $cas", async ({ pendant, attendu }) => {
    const { base } = await nouveauCoffre(hote());
    localUpsert("decks", "d", { name: "avant" });
    await flushLocalWrites();
    await withBulkWrites(pendant);
    await flushLocalWrites();
    expect(colonnesEnMemoire("decks", "d", ["name"])).toEqual(attendu);
    expect(colonnesEnBase(base, "decks", "d", ["name"])).toEqual(attendu);
  });

  it("keeps the bulk's row when the database refuses the remote one", async () => {
    const { base } = await nouveauCoffre(hote());
    sqlite3(
      base,
      `CREATE TRIGGER refus BEFORE INSERT ON decks WHEN NEW.name = 'distant' BEGIN SELECT RAISE(ABORT, 'refusée'); END;`,
    );
    await withBulkWrites(async () => {
      localUpsert("decks", "d", { name: "local" });
      await expect(appliquerDistant([distante("decks", "d", { name: "distant" })])).rejects.toMatch(
        "refusée",
      );
    });
    await flushLocalWrites();
    expect(colonnesEnMemoire("decks", "d", ["name"])).toEqual([{ name: "local" }]);
    expect(colonnesEnBase(base, "decks", "d", ["name"])).toEqual([{ name: "local" }]);
  });

  it("ends with the remote row when it lands while a merge of the course tree stores its record", async () => {
    const { base } = await nouveauCoffre(hote());
    await writeRow("academic_years", "y1", { label: "PASS 2025", created_at: "2025-09-01T00:00:00.000Z" });
    await writeRow("academic_years", "y2", { label: "P1 2025", created_at: "2025-09-02T00:00:00.000Z" });
    await writeRow("semesters", "s", { year_id: "y2", label: "S1" });
    await flushLocalWrites();
    // The merge record is read, then written; the remote row comes while
    // its write is held, after the merge rewrote the semester.
    const ecritureDuRecord = retenir("db_exec", { filtre: (corps) => corps.includes("fusionsArbo") });
    const reunion = reunirLesEquivalents();
    await ecritureDuRecord.arrivee;
    expect(localDB.getSync("semesters", "s")?.year_id).toBe("y1");
    await appliquerDistant([distante("semesters", "s", { year_id: "y1", label: "Semestre 1 (ailleurs)" })]);
    ecritureDuRecord.liberer();
    await reunion;
    await flushLocalWrites();
    const colonnes = ["year_id", "label"];
    const attendu = [{ year_id: "y1", label: "Semestre 1 (ailleurs)" }];
    expect(colonnesEnMemoire("semesters", "s", colonnes)).toEqual(attendu);
    expect(colonnesEnBase(base, "semesters", "s", colonnes)).toEqual(attendu);
  });
});

// Two years that denote the same thing, the later one holding a semester.
async function deuxAnneesPareilles() {
  await writeRow("academic_years", "y1", { label: "PASS 2025", created_at: "2025-09-01T00:00:00.000Z" });
  await writeRow("academic_years", "y2", { label: "P1 2025", created_at: "2025-09-02T00:00:00.000Z" });
  await writeRow("semesters", "s", { year_id: "y2", label: "S1" });
  await flushLocalWrites();
}

const recordEnBase = (base: string) => sqlite3(base, `SELECT v FROM _meta WHERE k = 'fusionsArbo'`);

describe("the merge record of the course tree", () => {
  it("reaches the file after the rows it describes", async () => {
    const { base } = await nouveauCoffre(hote());
    await deuxAnneesPareilles();
    // Held once the host has stored it: the rewritten rows must be there.
    const record = retenir("db_exec", { filtre: (corps) => corps.includes("fusionsArbo"), reponse: true });
    const reunion = reunirLesEquivalents();
    await record.arrivee;
    const lignes = {
      semestre: sqlite3(base, `SELECT year_id FROM semesters WHERE id = 's'`),
      annees: sqlite3(base, `SELECT id FROM academic_years ORDER BY id`),
    };
    record.liberer();
    await reunion;
    expect(lignes).toEqual({ semestre: [{ year_id: "y1" }], annees: [{ id: "y1" }] });
    expect(recordEnBase(base)).toEqual([{ v: '{"y2":"y1"}' }]);
  });

  it.each([
    { fonction: "reunirLesEquivalents", reunir: () => reunirLesEquivalents() },
    { fonction: "reunirDeux", reunir: () => reunirDeux("academic_years", "y1", "y2") },
  ])(
    "is not stored when the rows could not be written, and the merge is redone later: $fonction",
    async ({ reunir }) => {
      vi.spyOn(console, "error").mockImplementation(() => undefined);
      const { base } = await nouveauCoffre(hote());
      await deuxAnneesPareilles();
      sqlite3(
        base,
        `CREATE TRIGGER refus BEFORE UPDATE ON semesters BEGIN SELECT RAISE(ABORT, 'refusée'); END;`,
      );
      await expect(reunir()).rejects.toThrow("n'ont pas atteint la base locale");
      expect(recordEnBase(base)).toEqual([]);
      expect(sqlite3(base, `SELECT year_id FROM semesters WHERE id = 's'`)).toEqual([{ year_id: "y2" }]);
      // Once the database takes the rows again, the next start finds the
      // two years and merges them.
      sqlite3(base, `DROP TRIGGER refus`);
      expect(await initLocalDB()).toEqual({ status: "ready", backend: "sqlite" });
      await reunir();
      await flushLocalWrites();
      expect(sqlite3(base, `SELECT year_id FROM semesters WHERE id = 's'`)).toEqual([{ year_id: "y1" }]);
      expect(recordEnBase(base)).toEqual([{ v: '{"y2":"y1"}' }]);
    },
  );
});

describe("a local write made while the same vault reopens", () => {
  it.each([
    {
      moment: "while the store lets go of the database",
      // A write still on its way keeps the store waiting there.
      retenue: () => {
        localUpsert("decks", "en-route", { name: "x" });
        return retenir("db_batch");
      },
    },
    { moment: "while the vault is opened", retenue: () => retenir("vault_open") },
    {
      moment: "while the tables are read, after its own table",
      retenue: () => retenir("db_query_compact", { filtre: (corps) => corps.includes('FROM \\"exams\\"') }),
      apresSaTable: true,
    },
  ])("lands in memory and the database after the reopening: $moment", async ({ retenue, apresSaTable }) => {
    const { base } = await nouveauCoffre(hote());
    localUpsert("decks", "efface", { name: "à effacer" });
    localUpsert("decks", "change", { name: "avant" });
    await flushLocalWrites();
    // A row the store has not seen yet: it shows once its table was read.
    sqlite3(base, `INSERT INTO decks (id, name) VALUES ('lu', 'x'); INSERT INTO exams (id) VALUES ('e');`);
    const { arrivee, liberer } = retenue();
    const ouverture = initLocalDB();
    await arrivee;
    if (apresSaTable) await attendreQue(() => localDB.getSync("decks", "lu") !== undefined);
    localUpsert("decks", "nouveau", { name: "écrit pendant" });
    localUpsert("decks", "change", { name: "après" });
    localDelete("decks", "efface");
    liberer();
    expect(await ouverture).toEqual({ status: "ready", backend: "sqlite" });
    await flushLocalWrites();
    const attendu = [
      { id: "change", name: "après" },
      { id: "lu", name: "x" },
      { id: "nouveau", name: "écrit pendant" },
    ];
    const enMemoire = localDB
      .getAllSync("decks")
      .filter((l) => l.id !== "en-route")
      .map((l) => ({ id: l.id, name: l.name }))
      .sort((a, b) => a.id.localeCompare(b.id));
    expect(enMemoire).toEqual(attendu);
    expect(sqlite3(base, `SELECT id, name FROM decks WHERE id != 'en-route' ORDER BY id`)).toEqual(attendu);
  });

  it("is not carried into another vault opened instead", async () => {
    const premier = await nouveauCoffre(hote());
    const second = dossierDeCoffre(hote(), `coffres/autre-${Date.now()}`);
    setVaultRoot(second.coffre);
    const { arrivee, liberer } = retenir("vault_open");
    const ouverture = initLocalDB();
    await arrivee;
    localUpsert("decks", "pendant", { name: "x" });
    liberer();
    expect(await ouverture).toEqual({ status: "ready", backend: "sqlite" });
    await flushLocalWrites();
    expect(localDB.getSync("decks", "pendant")).toBeUndefined();
    for (const { base } of [premier, second])
      expect(sqlite3(base, `SELECT id FROM decks WHERE id = 'pendant'`)).toEqual([]);
  });
});
