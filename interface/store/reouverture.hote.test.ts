// Remote changes (the device link's) and bulks that meet a reopening of the
// store, against the real host: a request of the opening is held back before
// it reaches the host, the change comes meanwhile, then the request goes on.
import { afterEach, describe, expect, it, vi } from "vitest";
import { sqlite3 } from "../essais/hoteEssai";
import { retenir } from "../essais/retenues";
import { dossierDeCoffre, hoteDuFichier, nouveauCoffre, type DossierDeCoffre } from "../essais/coffreEssai";
import { setVaultRoot } from "../hote/reglagesLocaux";
import {
  appliquerDistant,
  creerMagasin,
  flushLocalWrites,
  initLocalDB,
  localDB,
  localUpsert,
  magasinDeLaFenetre,
  ouvrirMagasin,
  setMetaDistante,
  withBulkWrites,
  type WriteOp,
} from "./localDB";
import { attendreQue } from "../essais/attente";

const hote = hoteDuFichier();
const PRET = { status: "ready", backend: "sqlite" };

afterEach(() => {
  vi.restoreAllMocks();
});

const DISTANTE: WriteOp = {
  kind: "put",
  table: "decks",
  row: {
    id: "distante",
    name: "d'un autre appareil",
    updated_at: "2030-01-01T00:00:00.000Z",
    deleted_at: null,
  },
};

const deckEnBase = (base: string, id: string) => sqlite3(base, `SELECT name FROM decks WHERE id = '${id}'`);
const metaEnBase = (base: string, cle: string) => sqlite3(base, `SELECT v FROM _meta WHERE k = '${cle}'`);

describe("a remote change that comes while the same vault reopens", () => {
  it.each([
    {
      moment: "while the store lets go of the database",
      // A local write still on its way keeps the store waiting there.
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
  ])("reaches memory and the database: $moment", async ({ retenue, apresSaTable }) => {
    const { base } = await nouveauCoffre(hote());
    // Rows the store has not seen yet: they show when a table was read again.
    sqlite3(base, `INSERT INTO decks (id, name) VALUES ('lu', 'x'); INSERT INTO exams (id) VALUES ('e');`);
    const { arrivee, liberer } = retenue();
    const ouverture = initLocalDB();
    await arrivee;
    if (apresSaTable) await attendreQue(() => localDB.getSync("decks", "lu") !== undefined);
    const ecriture = appliquerDistant([DISTANTE]);
    const meta = setMetaDistante("deckDirs", { distante: "Decks/D" });
    liberer();
    expect(await ouverture).toEqual(PRET);
    await ecriture;
    await meta;
    await flushLocalWrites();
    expect(localDB.getSync("decks", "distante")?.name).toBe("d'un autre appareil");
    expect(deckEnBase(base, "distante")).toEqual([{ name: "d'un autre appareil" }]);
    expect(metaEnBase(base, "deckDirs")).toEqual([{ v: '{"distante":"Decks/D"}' }]);
    // And it is there after the next start.
    expect(await initLocalDB()).toEqual(PRET);
    expect(localDB.getSync("decks", "distante")?.name).toBe("d'un autre appareil");
  });
});

describe("a remote change that comes while another window's bulk is reloaded", () => {
  it("is kept over the rows read before it reached the database", async () => {
    const { base } = await nouveauCoffre(hote());
    const autre = creerMagasin();
    expect(await ouvrirMagasin(autre)).toEqual(PRET);
    await Promise.all([autre.pontPret(), magasinDeLaFenetre().pontPret()]);
    try {
      // The other window's read of the bulk's table is answered, then held
      // until the remote change is in its memory and the database.
      const lecture = retenir("db_query_compact", { reponse: true });
      await withBulkWrites(() => {
        for (let i = 0; i < 250; i++) localUpsert("decks", `lot${i}`, { name: "en masse" });
      });
      await lecture.arrivee;
      await autre.appliquerDistant([DISTANTE]);
      lecture.liberer();
      await attendreQue(() => autre.localDB.getSync("decks", "lot249") !== undefined);
      expect(autre.localDB.getSync("decks", "distante")?.name).toBe("d'un autre appareil");
      expect(deckEnBase(base, "distante")).toEqual([{ name: "d'un autre appareil" }]);
    } finally {
      autre.fermerPont();
    }
  });
});

describe("a remote change meant for the vault being left", () => {
  it("is refused, and never lands in the vault opened instead", async () => {
    const premier = await nouveauCoffre(hote());
    const second: DossierDeCoffre = dossierDeCoffre(hote(), `coffres/second-${Date.now()}`);
    setVaultRoot(second.coffre);
    const { arrivee, liberer } = retenir("vault_open");
    const ouverture = initLocalDB();
    await arrivee;
    const ecriture = appliquerDistant([DISTANTE]);
    const meta = setMetaDistante("deckDirs", { distante: "Decks/D" });
    liberer();
    expect(await ouverture).toEqual(PRET);
    await expect(ecriture).rejects.toThrow("n'est plus ouvert");
    await expect(meta).rejects.toThrow("n'est plus ouvert");
    await flushLocalWrites();
    expect(localDB.getSync("decks", "distante")).toBeUndefined();
    for (const { base } of [premier, second]) {
      expect(deckEnBase(base, "distante")).toEqual([]);
      expect(metaEnBase(base, "deckDirs")).toEqual([]);
    }
  });
});

describe("reopening from inside a bulk", () => {
  it("does not wait for the bulk: its rows before go to the vault left, its rows after to the new one", async () => {
    const premier = await nouveauCoffre(hote());
    const second = dossierDeCoffre(hote(), `coffres/masse-${Date.now()}`);
    await withBulkWrites(async () => {
      localUpsert("decks", "avant", { name: "x" });
      setVaultRoot(second.coffre);
      expect(await initLocalDB()).toEqual(PRET);
      localUpsert("decks", "apres", { name: "y" });
    });
    await flushLocalWrites();
    expect(sqlite3(premier.base, `SELECT id FROM decks`)).toEqual([{ id: "avant" }]);
    expect(sqlite3(second.base, `SELECT id FROM decks`)).toEqual([{ id: "apres" }]);
  });
});
