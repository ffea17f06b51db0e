// Without the native host the store opens on the browser back-end, or on
// memory when there is no object database.
import { afterEach, describe, expect, it, vi } from "vitest";
import { IDBFactory } from "fake-indexeddb";
import { creerMagasin, ouvrirMagasin } from "./localDB";

afterEach(() => {
  delete (globalThis as { indexedDB?: IDBFactory }).indexedDB;
  vi.restoreAllMocks();
});

describe("opening without the host", () => {
  it("uses the browser back-end and finds rows written by an earlier opening", async () => {
    (globalThis as { indexedDB?: IDBFactory }).indexedDB = new IDBFactory();
    const premiere = creerMagasin();
    expect(await ouvrirMagasin(premiere)).toEqual({ status: "ready", backend: "idb" });
    premiere.localUpsert("decks", "d", { name: "gardé" });
    await premiere.flushLocalWrites();
    premiere.fermerPont();
    const seconde = creerMagasin();
    await ouvrirMagasin(seconde);
    expect(seconde.localDB.getSync("decks", "d")?.name).toBe("gardé");
    seconde.fermerPont();
  });

  it("falls back to memory with a warning", async () => {
    const avertir = vi.spyOn(console, "warn").mockImplementation(() => undefined);
    const magasin = creerMagasin();
    const etats: string[] = [];
    magasin.etat.abonner((etat) => etats.push(etat.status));
    expect(await ouvrirMagasin(magasin)).toEqual({ status: "ready", backend: "memoire" });
    expect(etats).toEqual(["loading", "ready"]);
    expect(avertir).toHaveBeenCalledWith(
      "[localDB] stockage navigateur indisponible → session en mémoire seule",
    );
    magasin.fermerPont();
  });
});
