// Reads of files iCloud is still bringing: the download states come from a
// double of the host, since this machine has no iCloud.
import { beforeEach, describe, expect, it, vi } from "vitest";

const appels: [string, Record<string, unknown>][] = [];
let reponses: Record<string, (args: Record<string, unknown>) => unknown> = {};

vi.mock("../hote/invoke", () => ({
  isDesktop: () => true,
  invoke: async (cmd: string, args: Record<string, unknown> = {}) => {
    appels.push([cmd, args]);
    const reponse = reponses[cmd];
    if (!reponse) throw `commande inattendue ${cmd}`;
    return reponse(args);
  },
}));

const { vaultRead, vaultReadText, vaultScan } = await import("../hote/commandesHote");

const EN_ROUTE = "fichier en route : ICLOUD_EN_TELECHARGEMENT";

beforeEach(() => {
  appels.length = 0;
  reponses = {};
});

describe("reads that wait for iCloud", () => {
  it("waits 120 s for a file on its way, then reads it once more", async () => {
    let essais = 0;
    reponses.vault_read = () => {
      essais += 1;
      if (essais === 1) throw EN_ROUTE;
      return [1, 2];
    };
    reponses.icloud_attendre = () => true;
    expect(await vaultRead("Cours/a.pdf")).toEqual(new Uint8Array([1, 2]));
    expect(appels.map(([cmd, args]) => [cmd, args])).toEqual([
      ["vault_read", { rel: "Cours/a.pdf" }],
      ["icloud_attendre", { rel: "Cours/a.pdf", secondes: 120 }],
      ["vault_read", { rel: "Cours/a.pdf" }],
    ]);
  });

  it.each([
    ["the wait answers false", () => false],
    [
      "the wait fails",
      () => {
        throw "iCloud muet";
      },
    ],
  ])("names the file when %s", async (_cas, attendre) => {
    reponses.vault_read_text = () => {
      throw EN_ROUTE;
    };
    reponses.icloud_attendre = attendre;
    await expect(vaultReadText("Cours/L1/poly.txt")).rejects.toBe(
      "« poly.txt » n'est pas encore arrivé d'iCloud. Vérifie la connexion, puis réessaie.",
    );
  });

  it("passes other failures through without waiting", async () => {
    reponses.vault_read = () => {
      throw "No such file or directory";
    };
    await expect(vaultRead("x")).rejects.toBe("No such file or directory");
    expect(appels.map(([cmd]) => cmd)).toEqual(["vault_read"]);
  });
});

it("puts scanned names in composed form", async () => {
  reponses.vault_scan = () => [{ rel: "Cours/Cafe\u0301.pdf", name: "Cafe\u0301.pdf", size: 1, modified: 0 }];
  expect(await vaultScan("Cours")).toEqual([
    { rel: "Cours/Café.pdf", name: "Café.pdf", size: 1, modified: 0 },
  ]);
});
