import { afterEach, describe, expect, it, vi } from "vitest";
import { IDBFactory } from "fake-indexeddb";
import { CATALOGUE } from "./catalogue";
import { creerBackendIdb } from "./backendIdb";
import { cacheBlob, cachedUrl, definirFabriqueCache, hasBlob, oublierBlob, readBlob } from "./cacheOctets";

function ouvrirBrut(fabrique: IDBFactory, version: number, magasins: string[]): Promise<IDBDatabase> {
  return new Promise((resoudre, rejeter) => {
    const requete = fabrique.open("vantrel-local", version);
    requete.onupgradeneeded = () => {
      for (const nom of magasins)
        requete.result.createObjectStore(nom, nom === "_meta" ? undefined : { keyPath: "id" });
    };
    requete.onsuccess = () => resoudre(requete.result);
    requete.onerror = () => rejeter(requete.error);
  });
}

afterEach(() => vi.restoreAllMocks());

describe("browser back-end", () => {
  it("writes, deletes and reads back rows and meta values as structured values", async () => {
    const backend = creerBackendIdb(new IDBFactory());
    await backend.open();
    await backend.open();
    await backend.write([
      { kind: "put", table: "notes", row: { id: "n1", fields: { front: "a" }, ai_generated: false } },
      { kind: "put", table: "cards", row: { id: "c1", note_id: "n1" } },
      { kind: "put", table: "cards", row: { id: "c2", note_id: "n1" } },
      { kind: "delete", table: "cards", id: "c1" },
      { kind: "put", table: "ailleurs", row: { id: "z" } },
    ]);
    await backend.setMeta("deckDirs", { k: "Decks/K" });
    await backend.setMeta("vide", undefined);
    const tables = await backend.loadAll();
    expect(tables.notes).toEqual([{ id: "n1", fields: { front: "a" }, ai_generated: false }]);
    expect(tables.cards?.map((c) => c.id)).toEqual(["c2"]);
    expect(Object.keys(tables).length).toBe(29);
    expect(await backend.getMeta("deckDirs")).toEqual({ k: "Decks/K" });
    expect(await backend.getMeta("vide")).toBeUndefined();
    expect(await backend.getMeta("jamais")).toBeUndefined();
  });

  it.each([
    ["stores missing at version 5", 5, ["notes", "_meta"], 6],
    ["an old version with every store", 3, [...CATALOGUE.map((s) => s.table), "_meta"], 5],
    ["a database created elsewhere without stores", 1, [], 5],
  ])("repairs %s, keeping the rows it had", async (_cas, version, magasins, attendue) => {
    const fabrique = new IDBFactory();
    const brute = await ouvrirBrut(fabrique, version, magasins);
    if (magasins.includes("notes")) {
      await new Promise<void>((fin) => {
        const t = brute.transaction("notes", "readwrite");
        t.objectStore("notes").put({ id: "gardee" });
        t.oncomplete = () => fin();
      });
    }
    brute.close();
    const avertir = vi.spyOn(console, "warn").mockImplementation(() => undefined);
    const backend = creerBackendIdb(fabrique);
    await backend.open();
    const tables = await backend.loadAll();
    expect(Object.keys(tables).length).toBe(29);
    if (magasins.includes("notes")) expect(tables.notes).toEqual([{ id: "gardee" }]);
    const verifiee = await new Promise<IDBDatabase>((ok) => {
      const r = fabrique.open("vantrel-local");
      r.onsuccess = () => ok(r.result);
    });
    expect(verifiee.version).toBe(attendue);
    verifiee.close();
    expect(
      avertir.mock.calls.some((appel) => appel[0] === "[localDB] magasins manquants, réparation :"),
    ).toBe(magasins.length < 30);
  });

  it("fails with the blocked-upgrade message while another tab holds the old version", async () => {
    const fabrique = new IDBFactory();
    const autreOnglet = await ouvrirBrut(fabrique, 5, ["notes"]);
    autreOnglet.onversionchange = () => undefined; // never closes
    vi.spyOn(console, "warn").mockImplementation(() => undefined);
    await expect(creerBackendIdb(fabrique).open()).rejects.toThrow(
      "Un autre onglet Orbilane bloque la mise à jour de la base locale : ferme-le puis recharge.",
    );
    autreOnglet.close();
  });

  it("fails without an object database", async () => {
    await expect(creerBackendIdb(undefined).open()).rejects.toThrow("IndexedDB indisponible");
  });
});

describe("byte cache", () => {
  it("keeps bytes with their type, makes one URL per key, and forgets", async () => {
    definirFabriqueCache(new IDBFactory());
    await cacheBlob("doc:1", new Blob([new Uint8Array([1, 2, 3])]));
    expect(await hasBlob("doc:1")).toBe(true);
    const lu = await readBlob("doc:1");
    expect([lu?.type, [...new Uint8Array(await lu!.arrayBuffer())]]).toEqual([
      "application/octet-stream",
      [1, 2, 3],
    ]);
    const adresse = await cachedUrl("doc:1", () => "http://ne.pas.appeler/");
    expect(await cachedUrl("doc:1", () => "http://ne.pas.appeler/")).toBe(adresse);
    await oublierBlob("doc:1");
    expect(await hasBlob("doc:1")).toBe(false);
    expect(await readBlob("doc:1")).toBeUndefined();
  });

  it("keeps entries as { b, t } and reads the earlier edition's, whatever form its bytes took", async () => {
    const fabrique = new IDBFactory();
    definirFabriqueCache(fabrique);
    await cacheBlob("doc:4", new Blob([new Uint8Array([4, 5])], { type: "application/pdf" }));
    const brute = await new Promise<IDBDatabase>((resoudre, rejeter) => {
      const requete = fabrique.open("vantrel-blobs");
      requete.onsuccess = () => resoudre(requete.result);
      requete.onerror = () => rejeter(requete.error);
    });
    const magasin = () => brute.transaction("blobs", "readwrite").objectStore("blobs");
    const entree = await new Promise<{ b: ArrayBuffer; t: string }>((resoudre) => {
      const requete = magasin().get("doc:4");
      requete.onsuccess = () => resoudre(requete.result as { b: ArrayBuffer; t: string });
    });
    expect([Object.keys(entree).sort(), entree.t, [...new Uint8Array(entree.b)]]).toEqual([
      ["b", "t"],
      "application/pdf",
      [4, 5],
    ]);
    const anciennes: [string, unknown][] = [
      ["a:vue", { b: new Uint8Array([7, 8]), t: "image/png" }],
      ["a:tampon", { b: new Uint8Array([7, 8]).buffer }],
      ["a:rien", { t: "image/png" }],
    ];
    for (const [cle, valeur] of anciennes)
      await new Promise((fini) => (magasin().put(valeur, cle).onsuccess = fini));
    brute.close();
    const lu = async (cle: string) => {
      const blob = await readBlob(cle);
      return blob && [blob.type, [...new Uint8Array(await blob.arrayBuffer())]];
    };
    expect([await lu("a:vue"), await lu("a:tampon"), await lu("a:rien")]).toEqual([
      ["image/png", [7, 8]],
      ["application/octet-stream", [7, 8]],
      undefined,
    ]);
    expect(await hasBlob("a:rien")).toBe(false);
  });

  it("never downloads local keys, and reports a failed download", async () => {
    definirFabriqueCache(new IDBFactory());
    await expect(cachedUrl("img:x.png", () => "http://x/")).rejects.toThrow(
      "octets absents de cette machine : img:x.png",
    );
    vi.spyOn(globalThis, "fetch").mockResolvedValue(new Response("", { status: 404 }));
    await expect(cachedUrl("doc:2", () => "http://x/")).rejects.toThrow("téléchargement blob échoué: 404");
    vi.mocked(fetch).mockResolvedValue(
      new Response(new Uint8Array([9]), { headers: { "content-type": "image/png" } }),
    );
    await cachedUrl("doc:3", () => "http://x/");
    expect((await readBlob("doc:3"))?.type).toBe("image/png");
  });
});
