import "fake-indexeddb/auto";
import { afterEach, describe, expect, it } from "vitest";
import { CacheRequetes } from "./cacheRequetes";
import { restaurerLeCache, sauverLeCache, texteDuCache } from "./cachePersistant";

function compteur<T>(valeur: T) {
  const appels = { n: 0 };
  return { appels, charger: async () => (appels.n++, valeur) };
}

describe("query cache", () => {
  it("merges identical requests within 2 s and fetches again after", async () => {
    let maintenant = 1_000;
    const cache = new CacheRequetes(() => maintenant);
    const { appels, charger } = compteur({ due: 3 });
    await Promise.all([cache.demander("stats", charger), cache.demander("stats", charger)]);
    maintenant += 1_999;
    await cache.demander("stats", charger);
    expect(appels.n).toBe(1);
    maintenant += 1;
    await cache.demander("stats", charger);
    expect(appels.n).toBe(2);
    expect(cache.lire("stats").data).toEqual({ due: 3 });
  });

  it("fetches a stale entry again at once and tells its screens", async () => {
    const cache = new CacheRequetes(() => 0);
    const { appels, charger } = compteur([1, 2]);
    await cache.demander("liste", charger);
    let signaux = 0;
    cache.abonner("liste", () => signaux++);
    cache.toutPerimer();
    expect(cache.estPerimee("liste")).toBe(true);
    expect(signaux).toBe(1);
    await cache.demander("liste", charger);
    expect(appels.n).toBe(2);
  });

  it("shows data a screen wrote at once, drops a fetch begun before, and fetches a stale key again", async () => {
    const cache = new CacheRequetes(() => 0);
    await cache.demander("tree", async () => ["a", "b"]);
    let lacher: (valeur: string[]) => void = () => undefined;
    cache.perimer("tree");
    const avant = cache.demander("tree", () => new Promise<string[]>((r) => (lacher = r)));
    let signaux = 0;
    cache.abonner("tree", () => signaux++);
    cache.ecrire("tree", ["b"]);
    expect(cache.lire("tree")).toMatchObject({ data: ["b"], enCours: false });
    lacher(["a", "b"]);
    await avant;
    expect(cache.lire("tree").data).toEqual(["b"]);

    cache.perimer("tree");
    expect([cache.estPerimee("tree"), signaux]).toEqual([true, 2]);
    await cache.demander("tree", async () => ["c"]);
    expect(cache.lire("tree").data).toEqual(["c"]);
  });

  it("keeps the last data while a failed refresh reports its error", async () => {
    let maintenant = 0;
    const cache = new CacheRequetes(() => maintenant);
    await cache.demander("d", async () => "ancien");
    maintenant = 5_000;
    await expect(cache.demander("d", async () => Promise.reject("hôte injoignable"))).rejects.toBe(
      "hôte injoignable",
    );
    expect(cache.lire("d")).toMatchObject({ data: "ancien", erreur: "hôte injoignable", enCours: false });
  });
});

describe("persisted query cache", () => {
  afterEach(() => {
    indexedDB.deleteDatabase("vantrel-swr");
  });

  it("writes [key, { data }] pairs, without note keys or data JSON cannot carry", () => {
    const texte = texteDuCache([
      ["stats", { data: { due: 2 } }],
      ['["note","n1"]', { data: { front: "x" } }],
      ["notes-du-deck", { data: 1 }],
      ["grand", { data: 10n }],
      ["fonction", { data: () => 1 }],
      ["date", { data: new Date(Date.UTC(2025, 2, 30, 1)) }],
    ]);
    expect(JSON.parse(texte)).toEqual([
      ["stats", { data: { due: 2 } }],
      ["notes-du-deck", { data: 1 }],
      ["date", { data: "2025-03-30T01:00:00.000Z" }],
    ]);
  });

  it("restores what was saved, as stale entries", async () => {
    const avant = new CacheRequetes();
    await avant.demander("stats", async () => ({ due: 4 }));
    await avant.demander('["note","n1"]', async () => ({ front: "secret" }));
    await sauverLeCache(avant);

    const apres = new CacheRequetes();
    await restaurerLeCache(apres);
    expect(apres.lire("stats").data).toEqual({ due: 4 });
    expect(apres.estPerimee("stats")).toBe(true);
    expect(apres.lire('["note","n1"]').data).toBeUndefined();
  });

  it("starts empty when the database never answers", async () => {
    const vraie = globalThis.indexedDB;
    globalThis.indexedDB = { open: () => ({}) } as unknown as IDBFactory;
    try {
      const cache = new CacheRequetes();
      await restaurerLeCache(cache, 20);
      expect(cache.contenu()).toEqual([]);
    } finally {
      globalThis.indexedDB = vraie;
    }
  });
});
