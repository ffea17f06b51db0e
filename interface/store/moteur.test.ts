import { afterEach, describe, expect, it, vi } from "vitest";
import { creerMagasin, type CleIndex, type Magasin } from "./moteur";
import type { StoreBackend, WriteOp } from "./backend";
import { backendLent, lignesStockees } from "../essais/backendsEssai";
import { creerBackendMemoire } from "./backendMemoire";
import { fullColumns } from "./catalogue";
import { attendreQue } from "../essais/attente";

const ouverts: Magasin[] = [];
async function fenetre(backend = backendLent()) {
  const magasin = creerMagasin();
  await magasin.charger(backend);
  magasin.brancherPont();
  ouverts.push(magasin);
  return { magasin, backend };
}

afterEach(() => {
  vi.useRealTimers();
  for (const magasin of ouverts.splice(0)) magasin.fermerPont();
});

describe("writes", () => {
  it("gives two writes of one row in the same millisecond updated_at one millisecond apart", async () => {
    vi.useFakeTimers({ toFake: ["Date"] });
    vi.setSystemTime(new Date("2026-03-29T00:59:59.999Z"));
    const { magasin } = await fenetre();
    const a = magasin.localUpsert("decks", "d1", { name: "A" });
    const b = magasin.localUpsert("decks", "d1", { name: "B" });
    expect([a.updated_at, b.updated_at]).toEqual(["2026-03-29T00:59:59.999Z", "2026-03-29T01:00:00.000Z"]);
    expect(b.deleted_at).toBeNull();
  });

  it("keeps what a deletion saw, and deletes unknown rows without it", async () => {
    const { magasin } = await fenetre();
    const vues: WriteOp[][] = [];
    magasin.observerLesEcritures((ops) => void vues.push(ops));
    const ligne = magasin.localUpsert("notes", "n1", {});
    magasin.localDelete("notes", "n1");
    magasin.localDelete("notes", "absente");
    expect(vues.slice(1)).toEqual([
      [{ kind: "delete", table: "notes", id: "n1", vu: ligne.updated_at }],
      [{ kind: "delete", table: "notes", id: "absente" }],
    ]);
  });

  it("refuses tables outside the catalogue", async () => {
    const { magasin } = await fenetre();
    expect(() => magasin.localUpsert("inconnue", "x", {})).toThrow("table locale inconnue : inconnue");
  });

  it("records a failed write and goes on with the next one", async () => {
    const { magasin, backend } = await fenetre();
    backend.refuser = (ops) => ops.some((op) => op.kind === "put" && op.row.id === "refusee");
    magasin.localUpsert("decks", "refusee", {});
    magasin.localUpsert("decks", "acceptee", {});
    await magasin.flushLocalWrites();
    expect(magasin.localWriteError()).toBe("disque refusé");
    expect([...(await lignesStockees(backend, "decks")).keys()]).toEqual(["acceptee"]);
    expect(magasin.localDB.getSync("decks", "refusee")).toBeDefined();
  });

  it("sends the single writes made before the chain takes them as one batch, in order, never ahead of what was queued before", async () => {
    const { magasin, backend } = await fenetre();
    magasin.localUpsert("decks", "a", {});
    magasin.localUpsert("decks", "b", {});
    magasin.localDelete("decks", "a");
    await magasin.withBulkWrites(() => magasin.localUpsert("decks", "c", {}));
    magasin.localUpsert("decks", "d", {});
    magasin.localUpsert("decks", "e", {});
    await magasin.flushLocalWrites();
    const vues = backend.ecritures.map((ops) =>
      ops.map((op) => `${op.kind} ${op.kind === "put" ? op.row.id : op.id}`),
    );
    expect(vues).toEqual([["put a", "put b", "delete a"], ["put c"], ["put d", "put e"]]);
    expect([...(await lignesStockees(backend, "decks")).keys()].sort()).toEqual(["b", "c", "d", "e"]);
  });

  it("fails only the refused write of a shared batch, and what waits on it", async () => {
    const { magasin, backend } = await fenetre();
    backend.refuser = (ops) => ops.some((op) => op.kind === "put" && op.row.id === "refusee");
    magasin.localUpsert("decks", "avant", {});
    const repereAvant = magasin.repereDesEcritures();
    magasin.localUpsert("decks", "refusee", {});
    const repereApres = magasin.repereDesEcritures();
    magasin.localUpsert("decks", "apres", {});
    const attendues = await Promise.allSettled([
      magasin.apresLesLignes(repereAvant, async () => "avant"),
      magasin.apresLesLignes(repereApres, async () => "apres"),
    ]);
    expect(attendues.map((r) => r.status)).toEqual(["rejected", "fulfilled"]);
    expect(magasin.localWriteError()).toBe("disque refusé");
    expect([...(await lignesStockees(backend, "decks")).keys()].sort()).toEqual(["apres", "avant"]);
  });
});

describe("bulk writes", () => {
  it("persists and journals what a throwing bulk wrote, in slices of 500, with no change event", async () => {
    const { magasin, backend } = await fenetre();
    const journal: WriteOp[][] = [];
    magasin.observerLesEcritures((ops) => void journal.push(ops));
    let evenements = 0;
    magasin.ecouterChangement(() => (evenements += 1));
    await expect(
      magasin.withBulkWrites(async () => {
        for (let i = 0; i < 1201; i++) magasin.localUpsert("cards", `c${i}`, {});
        throw new Error("coupure");
      }),
    ).rejects.toThrow("coupure");
    await magasin.flushLocalWrites();
    expect(journal.map((ops) => ops.length)).toEqual([1201]);
    expect(backend.ecritures.map((ops) => ops.length)).toEqual([500, 500, 201]);
    expect((await lignesStockees(backend, "cards")).size).toBe(1201);
    expect(evenements).toBe(0);
  });

  // The bulk goes behind writes already queued: the database ends with the
  // bulk's version, and a flush waits for it.
  it("goes through the write chain, so the database never ends older than memory", async () => {
    const { magasin, backend } = await fenetre(backendLent(20));
    magasin.localUpsert("decks", "autre", { name: "en cours" });
    magasin.localUpsert("decks", "d", { name: "simple" });
    await magasin.withBulkWrites(() => magasin.localUpsert("decks", "d", { name: "en masse" }));
    await magasin.flushLocalWrites();
    expect((await lignesStockees(backend, "decks")).get("d")?.name).toBe("en masse");
    expect(magasin.localDB.getSync("decks", "d")?.name).toBe("en masse");
  });

  it("stops the remaining slices after a failure", async () => {
    const { magasin, backend } = await fenetre();
    backend.refuser = (ops) => ops.some((op) => op.kind === "put" && op.row.id === "c600");
    await magasin.withBulkWrites(() => {
      for (let i = 0; i < 1200; i++) magasin.localUpsert("cards", `c${i}`, {});
    });
    await magasin.flushLocalWrites();
    expect(backend.ecritures.map((ops) => ops.length)).toEqual([500]);
    expect(magasin.localWriteError()).toBe("disque refusé");
  });
});

describe("remote writes", () => {
  const note = (id: string, updated_at = "2026-01-05T08:00:00.000Z") => ({
    kind: "put" as const,
    table: "notes",
    row: { id, deck_id: "d", updated_at, deleted_at: null },
  });

  it("never leaves memory ahead of a database that refused them, and takes a retry", async () => {
    const { magasin, backend } = await fenetre();
    const avant = magasin.localUpsert("notes", "ancienne", { deck_id: "x" });
    await magasin.flushLocalWrites();
    backend.refuser = () => true;
    const ops = [
      note("nouvelle"),
      note("ancienne"),
      { kind: "delete" as const, table: "notes", id: "nouvelle" },
      note("nouvelle"),
    ];
    await expect(magasin.appliquerDistant(ops)).rejects.toBe("disque refusé");
    expect(magasin.localDB.getSync("notes", "nouvelle")).toBeUndefined();
    expect(magasin.localDB.getSync("notes", "ancienne")).toBe(avant);
    backend.refuser = null;
    await magasin.appliquerDistant(ops);
    expect(magasin.localDB.getSync("notes", "nouvelle")?.updated_at).toBe("2026-01-05T08:00:00.000Z");
    expect([...(await lignesStockees(backend, "notes")).keys()].sort()).toEqual(["ancienne", "nouvelle"]);
  });

  it("takes refused rows back out of a table kept in columns, rows read at the load included", async () => {
    const log = (id: string) => ({
      kind: "put" as const,
      table: "review_logs",
      row: { id, card_id: "c", rating: 3, updated_at: "2026-01-05T08:00:00.000Z", deleted_at: null },
    });
    const backend = backendLent();
    await backend.write([
      {
        kind: "put",
        table: "review_logs",
        row: { id: "chargee", card_id: "c", rating: 1, deleted_at: null },
      },
      { kind: "put", table: "review_logs", row: { id: "autre", card_id: "c", rating: 2, deleted_at: null } },
    ]);
    const { magasin } = await fenetre(backend);
    const avant = magasin.localDB.getAllSync("review_logs");
    backend.refuser = () => true;
    const ops = [
      log("chargee"),
      log("nouvelle"),
      { kind: "delete" as const, table: "review_logs", id: "autre" },
    ];
    await expect(magasin.appliquerDistant(ops)).rejects.toBe("disque refusé");
    expect(magasin.localDB.getAllSync("review_logs")).toEqual(avant);
    expect(magasin.localDB.tableSync("review_logs").size).toBe(2);
    const parCarte = magasin.localDB.indexSync("review_logs", (l) => String(l.card_id));
    expect([...(parCarte.get("c")?.values() ?? [])].map((l) => l.rating).sort()).toEqual([1, 2]);
    backend.refuser = null;
    await magasin.appliquerDistant(ops);
    expect(magasin.localDB.getAllSync("review_logs").map((l) => [l.id, l.rating])).toEqual([
      ["chargee", 3],
      ["nouvelle", 3],
    ]);
    expect([...(await lignesStockees(backend, "review_logs")).keys()].sort()).toEqual([
      "chargee",
      "nouvelle",
    ]);
  });

  it("keeps the slices written before the failure", async () => {
    const { magasin, backend } = await fenetre();
    backend.refuser = (ops) => ops.some((op) => op.kind === "put" && op.row.id === "n700");
    const ops = Array.from({ length: 800 }, (_, i) => note(`n${i}`));
    await expect(magasin.appliquerDistant(ops)).rejects.toBe("disque refusé");
    expect(magasin.localDB.getAllSync("notes").length).toBe(500);
    expect((await lignesStockees(backend, "notes")).size).toBe(500);
  });

  it("ignores unknown tables, is not journalled, and raises one change event", async () => {
    const { magasin } = await fenetre();
    const journal: WriteOp[][] = [];
    magasin.observerLesEcritures((ops) => void journal.push(ops));
    let evenements = 0;
    magasin.ecouterChangement(() => (evenements += 1));
    await magasin.appliquerDistant([note("n1"), { kind: "put", table: "ailleurs", row: { id: "z" } }]);
    expect(journal).toEqual([]);
    expect(evenements).toBe(1);
    expect(magasin.localDB.getSync("notes", "n1")).toBeDefined();
  });
});

describe("opening", () => {
  // A back-end that hands its rows over part by part, failing after `parts`.
  const parParts = (parts: number): StoreBackend => ({
    ...creerBackendMemoire(),
    async parcourir(poser) {
      for (let k = 0; k < 3; k++) {
        if (k === parts) throw "lecture interrompue";
        poser("decks", [{ id: `d${k}` }, { id: `e${k}` }]);
        await new Promise((r) => setTimeout(r, 1));
      }
      poser("cards", [{ id: "c" }]);
    },
  });

  it("fills the tables part by part, and leaves every table empty when a read fails", async () => {
    const magasin = creerMagasin();
    await magasin.charger(parParts(3));
    expect(magasin.localDB.getAllSync("decks").map((l) => l.id)).toEqual([
      "d0",
      "e0",
      "d1",
      "e1",
      "d2",
      "e2",
    ]);
    expect(magasin.localDB.getSync("cards", "c")).toBeDefined();
    const index = magasin.localDB.indexSync("decks", (l) => l.id.slice(0, 1));
    expect([...(index.get("e")?.keys() ?? [])]).toEqual(["e0", "e1", "e2"]);
    const avant = magasin.backendActuel();

    await expect(magasin.charger(parParts(2))).rejects.toBe("lecture interrompue");
    expect(magasin.localDB.getAllSync("decks")).toEqual([]);
    expect(magasin.localDB.getAllSync("cards")).toEqual([]);
    expect(index.size).toBe(0);
    expect(magasin.backendActuel()).toBe(avant);
  });

  // A back-end read whole (no parts), as without the host.
  it("keeps what another window tells while the tables are read whole", async () => {
    const partage = creerBackendMemoire();
    const { magasin: a } = await fenetre(backendLent(1, partage));
    a.localUpsert("decks", "partie", { name: "avant" });
    await a.flushLocalWrites();
    let lue!: () => void;
    const lecture = new Promise<void>((r) => (lue = r));
    let liberer!: () => void;
    const retenue = new Promise<void>((r) => (liberer = r));
    const b = creerMagasin();
    ouverts.push(b);
    b.brancherPont();
    const chargement = b.charger({
      ...backendLent(1, partage),
      async loadAll(tables) {
        const lues = await partage.loadAll(tables);
        lue();
        await retenue;
        return lues;
      },
    });
    await lecture;
    a.localUpsert("decks", "nouvelle", { name: "d'ailleurs" });
    a.localDelete("decks", "partie");
    await attendreQue(() => b.localDB.getSync("decks", "nouvelle") !== undefined);
    await a.flushLocalWrites();
    liberer();
    await chargement;
    expect(b.localDB.getSync("decks", "nouvelle")?.name).toBe("d'ailleurs");
    expect(b.localDB.getSync("decks", "partie")).toBeUndefined();
  });
});

describe("window channel", () => {
  const lignes = (table: string, prefixe: string, n: number): WriteOp[] =>
    Array.from({ length: n }, (_, i) => ({ kind: "put", table, row: { id: `${prefixe}${i}` } }));

  it("hands single writes and 200 remote operations over as lists, and reloads the tables of 201", async () => {
    const partage = creerBackendMemoire();
    const { magasin: a } = await fenetre(backendLent(1, partage));
    const { magasin: b } = await fenetre(backendLent(1, partage));
    a.localUpsert("decks", "d1", { name: "vu ailleurs" });
    await attendreQue(() => b.localDB.getSync("decks", "d1")?.name === "vu ailleurs");

    // Markers put straight into storage show up only when b reloads their table.
    await partage.write([...lignes("cards", "marqueur", 1), ...lignes("exams", "marqueur", 1)]);
    await a.appliquerDistant(lignes("cards", "p", 200));
    await attendreQue(() => b.localDB.getSync("cards", "p199") !== undefined);
    expect(b.localDB.getSync("cards", "marqueur0")).toBeUndefined();
    await a.appliquerDistant(lignes("cards", "q", 201));
    await attendreQue(() => b.localDB.getSync("cards", "marqueur0") !== undefined);
    expect(b.localDB.getSync("cards", "q200")).toBeDefined();
    expect(b.localDB.getSync("exams", "marqueur0")).toBeUndefined();
  });

  it.each([
    { taille: 2, liste: true },
    { taille: 200, liste: true },
    { taille: 201, liste: false },
  ])("hands a bulk of $taille rows over as a list: $liste", async ({ taille, liste }) => {
    const partage = creerBackendMemoire();
    const { magasin: a } = await fenetre(backendLent(1, partage));
    const { magasin: b } = await fenetre(backendLent(1, partage));
    await partage.write([...lignes("review_logs", "marqueur", 1), ...lignes("exams", "marqueur", 1)]);
    let changements = 0;
    b.ecouterChangement(() => (changements += 1));
    await a.withBulkWrites(() => {
      a.localUpsert("cards", "carte", { state: "review" });
      for (let i = 1; i < taille; i++) a.localUpsert("review_logs", `log${i}`, { rating: 3 });
    });
    await attendreQue(() => b.localDB.getSync("review_logs", `log${taille - 1}`) !== undefined);
    expect(b.localDB.getSync("cards", "carte")?.state).toBe("review");
    expect(b.localDB.getSync("review_logs", "marqueur0") !== undefined).toBe(!liste);
    expect(b.localDB.getSync("exams", "marqueur0")).toBeUndefined();
    expect(changements).toBe(1);
  });

  it("keeps the changes that come while it reloads", async () => {
    const partage = creerBackendMemoire();
    const { magasin: a } = await fenetre(backendLent(1, partage));
    // b's reloads read the stored rows at once, then take a while to answer.
    let lectures = 0;
    const { magasin: b } = await fenetre({
      ...backendLent(1, partage),
      async loadAll(tables) {
        const lues = await partage.loadAll(tables);
        lectures += 1;
        await new Promise((r) => setTimeout(r, 40));
        return lues;
      },
    });
    const avant = lectures;
    await a.withBulkWrites(() => {
      for (let i = 0; i < 300; i++) a.localUpsert("decks", `lot${i}`, { name: "en masse" });
    });
    await attendreQue(() => lectures > avant);
    a.localUpsert("decks", "lot0", { name: "après, d'ailleurs" });
    b.localUpsert("decks", "lot1", { name: "après, d'ici" });
    await a.flushLocalWrites();
    await b.flushLocalWrites();
    await new Promise((r) => setTimeout(r, 80));
    expect(b.localDB.getSync("decks", "lot0")?.name).toBe("après, d'ailleurs");
    expect(b.localDB.getSync("decks", "lot1")?.name).toBe("après, d'ici");
    expect(b.localDB.getSync("decks", "lot299")?.name).toBe("en masse");
  });

  // The reload reads the back-end the window had when the message came; the
  // store opened another since, whose tables it has loaded already.
  it("drops a reload of its tables that an opening overtook", async () => {
    const partage = creerBackendMemoire();
    const { magasin: a } = await fenetre(backendLent(1, partage));
    let retenir = false;
    let liberer!: () => void;
    const retenue = new Promise<void>((r) => (liberer = r));
    let lectures = 0;
    const { magasin: b } = await fenetre({
      ...backendLent(1, partage),
      async loadAll(tables) {
        const lues = await partage.loadAll(tables);
        if (retenir) {
          lectures += 1;
          await retenue;
        }
        return lues;
      },
    });
    retenir = true;
    await a.withBulkWrites(() => {
      for (let i = 0; i < 300; i++) a.localUpsert("decks", `lot${i}`, { name: "en masse" });
    });
    await attendreQue(() => lectures > 0);
    const autre = creerBackendMemoire();
    await autre.write([{ kind: "put", table: "decks", row: { id: "ailleurs" } }]);
    await b.charger(autre);
    liberer();
    await new Promise((r) => setTimeout(r, 0));
    expect(b.localDB.getAllSync("decks").map((l) => l.id)).toEqual(["ailleurs"]);
  });

  // The row as the database gives it, every column named, against the same
  // row as another window's memory holds it, unset columns left out.
  const VERSION = "2026-03-02T09:00:00.000Z";
  const enBase = {
    ...Object.fromEntries(fullColumns("decks").map((c) => [c, null])),
    id: "d",
    name: "x",
    updated_at: VERSION,
  };
  it.each([
    {
      cas: "the same row in another form",
      recue: { id: "d", name: "x", deleted_at: null, updated_at: VERSION },
      ecrite: false,
    },
    { cas: "a row of greater content", recue: { ...enBase, name: "y" }, ecrite: true },
  ])(
    "writes another window's row of the version it holds only when it differs: $cas",
    async ({ recue, ecrite }) => {
      const partage = creerBackendMemoire();
      await partage.write([{ kind: "put", table: "decks", row: enBase }]);
      const { magasin, backend } = await fenetre(backendLent(1, partage));
      const canal = new BroadcastChannel("orbilane:pont");
      canal.postMessage({ origine: "autre", ops: [{ kind: "put", table: "decks", row: recue }] });
      // One window's messages come in order: the next one tells the first was taken.
      canal.postMessage({ origine: "autre", ops: [{ kind: "put", table: "decks", row: { id: "repere" } }] });
      await attendreQue(() => magasin.localDB.getSync("decks", "repere") !== undefined);
      await magasin.flushLocalWrites();
      expect(backend.ecritures.length > 0).toBe(ecrite);
      expect(magasin.localDB.getSync("decks", "d")?.name).toBe(recue.name);
      canal.close();
    },
  );

  it("ignores a window's own messages", async () => {
    const { magasin } = await fenetre();
    const canal = new BroadcastChannel("orbilane:pont");
    const ligne = { id: "x" };
    canal.postMessage({ origine: magasin.origine, ops: [{ kind: "put", table: "decks", row: ligne }] });
    canal.postMessage({ origine: "autre", ops: [{ kind: "put", table: "decks", row: { id: "y" } }] });
    await attendreQue(() => magasin.localDB.getSync("decks", "y") !== undefined);
    expect(magasin.localDB.getSync("decks", "x")).toBeUndefined();
    canal.close();
  });
});

describe("meta", () => {
  it("tells the observer the old and new values of its keys only", async () => {
    const { magasin } = await fenetre();
    const vus: unknown[] = [];
    magasin.observerLaMeta(
      ["deckDirs"],
      (cle, ancienne, nouvelle) => void vus.push([cle, ancienne, nouvelle]),
    );
    await magasin.localDB.setMeta("deckDirs", { a: "Decks/A" });
    await magasin.localDB.setMeta("deckDirs", { a: "Decks/B" });
    await magasin.localDB.setMeta("enterrees", ["c1"]);
    expect(vus).toEqual([
      ["deckDirs", undefined, { a: "Decks/A" }],
      ["deckDirs", { a: "Decks/A" }, { a: "Decks/B" }],
    ]);
    expect(await magasin.localDB.getMeta("enterrees")).toEqual(["c1"]);
  });

  it("calls the listeners of a remote value, a failing one not stopping the others", async () => {
    const { magasin } = await fenetre();
    const recus: unknown[] = [];
    magasin.ecouterMetaDistante("docFiles", () => {
      throw new Error("écouteur en échec");
    });
    magasin.ecouterMetaDistante("docFiles", (valeur) => void recus.push(valeur));
    await magasin.setMetaDistante("docFiles", { d: "Cours/a.pdf" });
    expect(recus).toEqual([{ d: "Cours/a.pdf" }]);
  });

  it("runs read-modify-writes of one key one after another", async () => {
    const { magasin } = await fenetre();
    await Promise.all([
      magasin.modifierMeta("fusionsArbo", (v) => ({ ...(v as object), ici: "1" })),
      magasin.modifierMetaDistante("fusionsArbo", (v) => ({ ...(v as object), ailleurs: "2" })),
    ]);
    expect(await magasin.localDB.getMeta("fusionsArbo")).toEqual({ ici: "1", ailleurs: "2" });
  });
});

// Review logs are kept in columns (tableEnColonnes.ts), notes as a Map.
describe.each([
  ["notes", "deck_id"],
  ["review_logs", "card_id"],
])("indexes of %s", (table, colonne) => {
  const parDeck: CleIndex = (ligne) => (typeof ligne[colonne] === "string" ? ligne[colonne] : null);
  const contenu = (magasin: Magasin) =>
    Object.fromEntries(
      [...magasin.localDB.indexSync(table, parDeck)].map(([cle, lignes]) => [cle, [...lignes.keys()].sort()]),
    );

  it("follows local writes, remote writes, refused remote writes and reloads", async () => {
    const { magasin, backend } = await fenetre();
    magasin.localUpsert(table, "a", { [colonne]: "k1" });
    magasin.localUpsert(table, "b", { [colonne]: "k1" });
    expect(contenu(magasin)).toEqual({ k1: ["a", "b"] });

    magasin.localUpsert(table, "b", { [colonne]: "k2" });
    magasin.localUpsert(table, "c", { [colonne]: null });
    magasin.localDelete(table, "a");
    expect(contenu(magasin)).toEqual({ k2: ["b"] });
    // The group holds the row as it is now.
    expect(magasin.localDB.indexSync(table, parDeck).get("k2")?.get("b")).toBe(
      magasin.localDB.getSync(table, "b"),
    );

    await magasin.appliquerDistant([
      { kind: "put", table, row: { id: "d", [colonne]: "k1" } },
      { kind: "delete", table, id: "b" },
    ]);
    expect(contenu(magasin)).toEqual({ k1: ["d"] });

    backend.refuser = () => true;
    await expect(
      magasin.appliquerDistant([
        { kind: "put", table, row: { id: "d", [colonne]: "k3" } },
        { kind: "put", table, row: { id: "e", [colonne]: "k3" } },
      ]),
    ).rejects.toBe("disque refusé");
    expect(contenu(magasin)).toEqual({ k1: ["d"] });

    backend.refuser = null;
    await magasin.flushLocalWrites();
    await backend.write([{ kind: "put", table, row: { id: "f", [colonne]: "k4" } }]);
    await magasin.charger(backend);
    expect(contenu(magasin)).toEqual({ k1: ["d"], k4: ["f"] });
    // Rows as loaded, then changed.
    magasin.localUpsert(table, "d", { [colonne]: "k4" });
    magasin.localDelete(table, "f");
    expect(contenu(magasin)).toEqual({ k4: ["d"] });
    expect(magasin.localDB.getAllSync(table).map((l) => l.id)).toEqual(["c", "d"]);
  });
});

describe("orders", () => {
  const parEcheance: CleIndex = (ligne) => (typeof ligne.due === "string" ? ligne.due : null);
  // What the order must be: every row with a key, by key then id.
  const attendu = (magasin: Magasin) =>
    magasin.localDB
      .getAllSync("cards")
      .filter((l) => typeof l.due === "string")
      .map((l) => `${String(l.due)}|${l.id}`)
      .sort();
  const lu = (magasin: Magasin) =>
    magasin.localDB.ordreSync("cards", parEcheance).map((e) => `${e.cle}|${e.ligne.id}`);

  it("stays sorted through single changes, large bulks, remote writes and reloads", async () => {
    const { magasin, backend } = await fenetre(backendLent(0));
    let graine = 7;
    const hasard = (n: number) => {
      graine = (graine * 1103515245 + 12345) % 2147483648;
      return graine % n;
    };
    const due = () => (hasard(5) === 0 ? null : `2026-0${1 + hasard(9)}-1${hasard(10)}T08:00:00.000Z`);
    await magasin.withBulkWrites(() => {
      for (let i = 0; i < 400; i++) magasin.localUpsert("cards", `c${i}`, { due: due() });
    });
    expect(lu(magasin)).toEqual(attendu(magasin));

    // A few changes at a time: moved, emptied, deleted, added.
    for (let tour = 0; tour < 20; tour++) {
      for (let k = 0; k < 5; k++) {
        const id = `c${hasard(450)}`;
        if (hasard(4) === 0) magasin.localDelete("cards", id);
        else magasin.localUpsert("cards", id, { due: due() });
      }
      expect(lu(magasin)).toEqual(attendu(magasin));
    }
    // The row handed back is the row as it is now.
    const premiere = magasin.localDB.ordreSync("cards", parEcheance)[0]!;
    expect(premiere.ligne).toBe(magasin.localDB.getSync("cards", premiere.ligne.id));

    // More changes than are worth applying one by one.
    await magasin.withBulkWrites(() => {
      for (let i = 0; i < 300; i++) magasin.localUpsert("cards", `c${hasard(500)}`, { due: due() });
    });
    expect(lu(magasin)).toEqual(attendu(magasin));

    await magasin.appliquerDistant([
      { kind: "put", table: "cards", row: { id: "distante", due: "2025-01-01T00:00:00.000Z" } },
      { kind: "delete", table: "cards", id: "c1" },
    ]);
    expect(lu(magasin)[0]).toBe("2025-01-01T00:00:00.000Z|distante");
    expect(lu(magasin)).toEqual(attendu(magasin));

    await magasin.flushLocalWrites();
    await backend.write([
      { kind: "put", table: "cards", row: { id: "rechargee", due: "2024-01-01T00:00:00.000Z" } },
    ]);
    await magasin.charger(backend);
    expect(lu(magasin)[0]).toBe("2024-01-01T00:00:00.000Z|rechargee");
    expect(lu(magasin)).toEqual(attendu(magasin));
  });
});
