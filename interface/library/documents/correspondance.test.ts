import { beforeEach, describe, expect, it } from "vitest";
import { creerBackendMemoire } from "../../store/backendMemoire";
import type { StoreBackend } from "../../store/backend";
import { magasinDeLaFenetre, setMetaDistante } from "../../store/localDB";
import { changerCorrespondance, poserChemin, relForDoc } from "./correspondance";

let backend: StoreBackend;

beforeEach(async () => {
  backend = creerBackendMemoire();
  await backend.setMeta("docFiles", {
    ancien: "Documents/Physio/poly/poly.pdf",
    cours: "Cours/Physio/Cafe\u0301/Cafe\u0301.pdf",
    base: "orbilane.db",
    remonte: "Cours/../orbilane.db",
    decks: "Decks/Cardio/deck.json",
    vide: "Cours/",
    nombre: 3,
  });
  await magasinDeLaFenetre().charger(backend);
});

describe("the document mapping", () => {
  it.each([
    ["ancien", "Cours/Physio/poly/poly.pdf"],
    ["cours", "Cours/Physio/Café/Café.pdf"],
    ["base", null],
    ["remonte", null],
    ["decks", null],
    ["vide", null],
    ["nombre", null],
    ["absent", null],
  ])("%s → %j", async (id, rel) => {
    expect(await relForDoc(id)).toBe(rel);
  });

  it("stores the old folder's paths rewritten, once read", async () => {
    await relForDoc("ancien");
    expect(await backend.getMeta("docFiles")).toMatchObject({ ancien: "Cours/Physio/poly/poly.pdf" });
  });

  it("takes another device's mapping, and refuses to record a path outside the course folder", async () => {
    await poserChemin("neuf", "Cours/Neuf/neuf.pdf");
    await setMetaDistante("docFiles", { autre: "Cours/Autre/autre.pdf" });
    expect([await relForDoc("autre"), await relForDoc("neuf")]).toEqual(["Cours/Autre/autre.pdf", null]);
    await expect(changerCorrespondance(new Map([["x", "Decks/x.json"]]))).rejects.toThrow(
      "chemin hors du dossier des cours",
    );
  });

  it("reads the mapping of the vault open now", async () => {
    expect(await relForDoc("cours")).not.toBeNull();
    await magasinDeLaFenetre().charger(creerBackendMemoire());
    expect(await relForDoc("cours")).toBeNull();
  });
});
