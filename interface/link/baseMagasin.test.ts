// The engine over the real local store (its memory back-end).

import { beforeEach, describe, expect, it, vi } from "vitest";
import type { StoreBackend } from "../store/backend";
import { creerBackendMemoire } from "../store/backendMemoire";
import { creerMagasin, type Magasin } from "../store/moteur";
import { baseDuMagasin, catalogueDuMagasin, observateursDuLien } from "./baseMagasin";
import type { BaseLien } from "./contrats";
import { DeviceLink } from "./lienAppareil";
import { DossierJournal } from "../essais/lien/dossierJournal";

interface Poste {
  magasin: Magasin;
  lien: DeviceLink;
}

let dossier: DossierJournal;

async function poste(id: string, base?: (b: BaseLien, m: Magasin) => BaseLien): Promise<Poste> {
  const magasin = creerMagasin();
  await magasin.charger(creerBackendMemoire());
  dossier.inscrire(id);
  const baseMagasin = baseDuMagasin(magasin);
  const lien = new DeviceLink({
    moi: { id, nom: id },
    transport: dossier.transport(id),
    base: base ? base(baseMagasin, magasin) : baseMagasin,
    catalogue: catalogueDuMagasin(),
  });
  const observateurs = observateursDuLien(lien);
  magasin.observerLesEcritures(observateurs.ecritures);
  magasin.observerLaMeta(observateurs.cles, observateurs.meta);
  return { magasin, lien };
}

beforeEach(() => {
  vi.spyOn(console, "warn").mockImplementation(() => undefined);
  dossier = new DossierJournal();
});

describe("le moteur sur le magasin local", () => {
  it("porte les écritures et la méta d'un magasin à l'autre, et ignore les lignes marquées supprimées", async () => {
    const a = await poste("A");
    const b = await poste("B");
    const note = a.magasin.localUpsert("notes", "n1", {
      deck_id: "d1",
      type: "basic",
      fields: { recto: "r" },
    });
    a.magasin.localDB.put("decks", { id: "k2", name: "effacé", deleted_at: "2020-01-01T00:00:00.000Z" });
    await a.magasin.localDB.setMeta("docFiles", { n1: { chemin: "Cours/a.pdf" } });
    await a.magasin.flushLocalWrites();
    expect(await a.lien.vider()).toBe(3);
    // The snapshot leaves out the row marked deleted.
    expect(await a.lien.publierInstantane()).toBe(2);
    await b.lien.tirer();
    expect(b.magasin.localDB.getSync("notes", "n1")).toEqual(note);
    expect(await b.magasin.localDB.getMeta("docFiles")).toEqual({ n1: { chemin: "Cours/a.pdf" } });
    // Remote writes are not journalled again.
    expect(await b.lien.vider()).toBe(0);
  });

  // Read once, written whole: a local change to another entry made while
  // the merge waits would vanish here and travel everywhere else.
  it("garde une entrée méta changée localement pendant qu'un tirage fusionne la même clé", async () => {
    const a = await poste("A");
    await a.magasin.localDB.setMeta("docFiles", { x: 1 });
    a.magasin.localUpsert("notes", "n1", { deck_id: "d1" });
    await a.magasin.flushLocalWrites();
    await a.lien.vider();

    let pendant: (() => Promise<void>) | null = null;
    const b = await poste("B", (base) => ({
      ...base,
      appliquer: async (ops) => {
        await pendant?.();
        pendant = null;
        return base.appliquer(ops);
      },
    }));
    pendant = () => b.magasin.localDB.setMeta("docFiles", { y: 2 });
    await b.lien.tirer();
    expect(await b.magasin.localDB.getMeta("docFiles")).toEqual({ y: 2, x: 1 });
    await b.lien.vider();
    await a.lien.tirer();
    expect(await a.magasin.localDB.getMeta("docFiles")).toEqual({ x: 1, y: 2 });
  });

  // While the store reloads a table read in several parts, the table is
  // partly empty: a merge deciding then would take an older remote row for a
  // new one, and write it over the newer one once the load is done.
  it("attend que le magasin ait rechargé ses tables pour décider d'une fusion", async () => {
    const a = await poste("A");
    const ancienne = { id: "n1", deck_id: "d1", type: "basic", updated_at: "2026-01-05T08:00:00.000Z" };
    a.magasin.localDB.put("notes", ancienne);
    await a.magasin.flushLocalWrites();
    expect(await a.lien.vider()).toBe(1);

    const stockage = creerBackendMemoire();
    await stockage.open();
    await stockage.write([
      {
        kind: "put",
        table: "notes",
        row: { id: "n0", deck_id: "d1", updated_at: "2026-01-01T00:00:00.000Z" },
      },
      {
        kind: "put",
        table: "notes",
        row: { ...ancienne, type: "cloze", updated_at: "2026-03-01T08:00:00.000Z" },
      },
    ]);
    let entreLesParts: Promise<void> = Promise.resolve();
    const enDeuxParts: StoreBackend = {
      ...stockage,
      async parcourir(poser) {
        const notes = (await stockage.loadAll(["notes"])).notes ?? [];
        poser("notes", notes.slice(0, 1));
        await entreLesParts;
        poser("notes", notes.slice(1));
      },
    };
    const magasin = creerMagasin();
    await magasin.charger(enDeuxParts);
    dossier.inscrire("B");
    // The packet is read before the reload begins, and merged during it.
    let lectureAtteinte!: () => void;
    const atteinte = new Promise<void>((r) => (lectureAtteinte = r));
    let lire!: () => void;
    const lecture = new Promise<void>((r) => (lire = r));
    const transport = dossier.transport("B");
    let fusionAtteinte!: () => void;
    const fusion = new Promise<void>((r) => (fusionAtteinte = r));
    const base = baseDuMagasin(magasin);
    const lien = new DeviceLink({
      moi: { id: "B", nom: "B" },
      transport: {
        ...transport,
        lire: async (appareil, nom) => {
          lectureAtteinte();
          await lecture;
          return transport.lire(appareil, nom);
        },
      },
      base: {
        ...base,
        pret: () => {
          fusionAtteinte();
          return base.pret!();
        },
        appliquer: (ops) => {
          fusionAtteinte();
          return base.appliquer(ops);
        },
      },
      catalogue: catalogueDuMagasin(),
    });
    const tirage = lien.tirer();
    await atteinte;
    let reprendre!: () => void;
    entreLesParts = new Promise<void>((r) => (reprendre = r));
    const rechargement = magasin.charger(enDeuxParts);
    await vi.waitFor(() => expect(magasin.localDB.getSync("notes", "n1")).toBeUndefined());
    lire();
    await fusion;
    reprendre();
    await rechargement;
    await tirage;
    await magasin.flushLocalWrites();
    expect(magasin.localDB.getSync("notes", "n1")?.type).toBe("cloze");
    expect((await stockage.loadAll(["notes"])).notes?.find((l) => l.id === "n1")?.type).toBe("cloze");
  });
});
