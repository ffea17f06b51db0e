// The engine over the real local store (its memory back-end).

import { beforeEach, describe, expect, it, vi } from "vitest";
import { creerBackendMemoire } from "../../store/backendMemoire";
import { creerMagasin, type Magasin } from "../../store/moteur";
import { baseDuMagasin, catalogueDuMagasin, observateursDuLien } from "../base-magasin";
import type { BaseLien } from "../contrats";
import { DeviceLink } from "../lien-appareil";
import { DossierJournal } from "./dossier-journal";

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
});
