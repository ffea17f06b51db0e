// Thumbnails are drawn once per document: kept in memory, and in the byte
// cache across restarts, never in local storage. The drawing itself is
// replaced here by a counter that answers a small JPEG data URL.
import { IDBFactory } from "fake-indexeddb";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

const JPEG = "data:image/jpeg;base64,/9j/4AAQ";

async function demarrer(fabrique: IDBFactory) {
  vi.resetModules();
  const cache = await import("../../store/cacheOctets");
  cache.definirFabriqueCache(fabrique);
  const vignettes = await import("./vignettes");
  const dessins: [string, number][] = [];
  vignettes.definirDessinateur(async (url, largeur) => {
    dessins.push([url, largeur]);
    return JPEG;
  });
  return { ...vignettes, ...cache, dessins };
}

let stockage: string[];
beforeEach(() => {
  stockage = [];
  vi.stubGlobal("localStorage", { setItem: (cle: string) => stockage.push(cle), getItem: () => null });
});
afterEach(() => vi.unstubAllGlobals());

describe("thumbnails", () => {
  it("draws the first page once at 560 pixels, then answers from memory and after a restart from the byte cache", async () => {
    const fabrique = new IDBFactory();
    const avant = await demarrer(fabrique);
    expect(await avant.renderFirstPage("http://h/a.pdf", "d1")).toBe(JPEG);
    expect(await avant.renderFirstPage("http://h/a.pdf", "d1")).toBe(JPEG);
    expect(avant.dessins).toEqual([["http://h/a.pdf", 560]]);
    const gardee = await avant.readBlob("thumb2:d1");
    expect([gardee?.type, [...new Uint8Array(await gardee!.arrayBuffer())]]).toEqual([
      "image/jpeg",
      [0xff, 0xd8, 0xff, 0xe0, 0x00, 0x10],
    ]);

    const apres = await demarrer(fabrique);
    expect(await apres.renderFirstPage("http://h/a.pdf", "d1", 300)).toBe(JPEG);
    expect(apres.dessins).toEqual([]);
    expect(await apres.renderFirstPage("http://h/b.pdf", "d2", 300)).toBe(JPEG);
    expect(apres.dessins).toEqual([["http://h/b.pdf", 300]]);
    expect(stockage).toEqual([]);
  });

  it("draws once for two screens asking together, keeps nothing after a failure, and forgets", async () => {
    const v = await demarrer(new IDBFactory());
    await Promise.all([v.renderFirstPage("u", "d3"), v.renderFirstPage("u", "d3")]);
    expect(v.dessins).toHaveLength(1);
    await v.oublierVignette("d3");
    expect(await v.hasBlob("thumb2:d3")).toBe(false);
    await v.renderFirstPage("u", "d3");
    expect(v.dessins).toHaveLength(2);

    v.definirDessinateur(() => Promise.reject(new Error("PDF abîmé")));
    await expect(v.renderFirstPage("u", "d4")).rejects.toThrow("PDF abîmé");
    expect(await v.hasBlob("thumb2:d4")).toBe(false);
  });
});
