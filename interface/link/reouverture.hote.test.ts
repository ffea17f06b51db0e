// The engine over this window's store, against the real host, when the store
// reopens under a pull: the same vault again, or another vault. Another
// device's packet is laid in the open vault's journal by an engine of its own.

import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { sqlite3 } from "../essais/hoteEssai";
import { retenir } from "../essais/retenues";
import { dossierDeCoffre, hoteDuFichier, nouveauCoffre } from "../essais/coffreEssai";
import { setVaultRoot } from "../hote/reglagesLocaux";
import { flushLocalWrites, initLocalDB, localDB, magasinDeLaFenetre } from "../store/localDB";
import { baseDuMagasin, catalogueDuMagasin } from "./baseMagasin";
import { BaseEnMemoire } from "./baseEnMemoire";
import type { BaseLien } from "./contrats";
import { CLE_LUS } from "./fenetres";
import { DeviceLink } from "./lienAppareil";
import { transportDuCoffre } from "./transportHote";

const hote = hoteDuFichier();
const PRET = { status: "ready", backend: "sqlite" };

const NOTE = {
  id: "n1",
  deck_id: "d1",
  type: "basic",
  fields: { recto: "Loi d'Ohm", verso: "U = RI" },
  updated_at: "2026-01-05T08:00:00.000Z",
};

beforeEach(() => {
  vi.spyOn(console, "warn").mockImplementation(() => undefined);
});
afterEach(() => {
  vi.restoreAllMocks();
});

// Device "B" writes one put of NOTE into the open vault's journal.
async function paquetDeB(): Promise<void> {
  const catalogue = catalogueDuMagasin();
  const b = new DeviceLink({
    moi: { id: "B", nom: "B" },
    transport: transportDuCoffre(),
    base: new BaseEnMemoire(catalogue),
    catalogue,
  });
  await b.noterEcritures([{ kind: "put", table: "notes", row: NOTE }]);
  expect(await b.vider()).toBe(1);
}

// This window's engine, as the link wires it once the store is ready;
// `appels` resolves when a merge first turns to the store's rows.
function lienDeLaFenetre(): { lien: DeviceLink; appels: Promise<void> } {
  const base = baseDuMagasin(magasinDeLaFenetre());
  let appele!: () => void;
  const appels = new Promise<void>((r) => (appele = r));
  const espionne: BaseLien = {
    ...base,
    pret: () => {
      appele();
      return base.pret!();
    },
    appliquer: (ops) => {
      appele();
      return base.appliquer(ops);
    },
  };
  const lien = new DeviceLink({
    moi: { id: "A", nom: "A" },
    transport: transportDuCoffre(),
    base: espionne,
    catalogue: catalogueDuMagasin(),
    presence: false,
  });
  return { lien, appels };
}

const notesEnBase = (base: string) => sqlite3(base, `SELECT id, type FROM notes`);
const marquesEnBase = (base: string) => sqlite3(base, `SELECT v FROM _meta WHERE k = '${CLE_LUS}'`);

describe("a pull that meets a reopening of the store", () => {
  it("on the same vault: its packet lands in memory and the database, and is not read again", async () => {
    const { base } = await nouveauCoffre(hote());
    await paquetDeB();
    const { lien, appels } = lienDeLaFenetre();
    const lecture = retenir("journal_lire");
    const ouvertureDuCoffre = retenir("vault_open");
    const tirage = lien.tirer();
    await lecture.arrivee;
    const ouverture = initLocalDB();
    await ouvertureDuCoffre.arrivee;
    lecture.liberer();
    // The merge comes to the store while the vault waits to open.
    await appels;
    ouvertureDuCoffre.liberer();
    expect(await ouverture).toEqual(PRET);
    expect((await tirage).lus).toBe(1);
    await flushLocalWrites();
    expect(localDB.getSync("notes", "n1")?.type).toBe("basic");
    expect(notesEnBase(base)).toEqual([{ id: "n1", type: "basic" }]);
    expect((await lien.tirer()).lus).toBe(0);
  });

  it("on another vault: nothing of the packet reaches it, and the vault left reads it when it opens again", async () => {
    const premier = await nouveauCoffre(hote());
    await paquetDeB();
    const second = dossierDeCoffre(hote(), `coffres/second-${Date.now()}`);
    const { lien } = lienDeLaFenetre();
    // The packet is read from the first vault, and handed over once the
    // second is open.
    const lecture = retenir("journal_lire", { reponse: true });
    const tirage = lien.tirer();
    await lecture.arrivee;
    setVaultRoot(second.coffre);
    expect(await initLocalDB()).toEqual(PRET);
    lecture.liberer();
    await expect(tirage).rejects.toThrow("n'est plus ouvert");
    await flushLocalWrites();
    expect(localDB.getSync("notes", "n1")).toBeUndefined();
    expect(notesEnBase(second.base)).toEqual([]);
    expect(marquesEnBase(second.base)).toEqual([]);

    setVaultRoot(premier.coffre);
    expect(await initLocalDB()).toEqual(PRET);
    expect(notesEnBase(premier.base)).toEqual([]);
    const { lien: neuf } = lienDeLaFenetre();
    expect((await neuf.tirer()).lus).toBe(1);
    await flushLocalWrites();
    expect(notesEnBase(premier.base)).toEqual([{ id: "n1", type: "basic" }]);
  });
});
