import { readFileSync } from "node:fs";
import { relative } from "node:path";
import { afterEach, describe, expect, it } from "vitest";
import { RACINE_INTERFACE, sourcesDeLInterface } from "../essais/textesDeLInterface";
import {
  definirStockageLocal,
  ecrireListeDeTextes,
  ecrireReglage,
  lireListeDeTextes,
  lireReglage,
  type StockageCleValeur,
} from "./reglagesLocaux";

afterEach(() => definirStockageLocal(null));

const enMemoire = (): StockageCleValeur & { valeurs: Map<string, string> } => {
  const valeurs = new Map<string, string>();
  return {
    valeurs,
    getItem: (c) => valeurs.get(c) ?? null,
    setItem: (c, v) => void valeurs.set(c, v),
    removeItem: (c) => void valeurs.delete(c),
  };
};

const refuse: StockageCleValeur = {
  getItem: () => {
    throw new Error("refusé");
  },
  setItem: () => {
    throw new Error("plein");
  },
  removeItem: () => {
    throw new Error("refusé");
  },
};

describe("lists of texts in the local settings", () => {
  it.each([
    ["absent", null, []],
    ["a list", '["a","b"]', ["a", "b"]],
    ["a list holding other values", '["a",1,null,{"b":2},"c"]', ["a", "c"]],
    ["not a list", '{"a":1}', []],
    ["not JSON", "[a, b", []],
  ])("reads %s", (_cas, stocke, attendu) => {
    const stockage = enMemoire();
    if (stocke !== null) stockage.valeurs.set("liste", stocke);
    definirStockageLocal(stockage);
    expect(lireListeDeTextes("liste")).toEqual(attendu);
  });

  it("writes a list back as it reads it", () => {
    definirStockageLocal(enMemoire());
    ecrireListeDeTextes("liste", ["x", "y"]);
    expect(lireListeDeTextes("liste")).toEqual(["x", "y"]);
  });

  it("reads nothing and loses the write, without failing, when the storage refuses", () => {
    definirStockageLocal(refuse);
    expect(lireReglage("a")).toBeNull();
    expect(lireListeDeTextes("a")).toEqual([]);
    expect(() => (ecrireReglage("a", "b"), ecrireListeDeTextes("a", ["b"]))).not.toThrow();
  });

  it("is the only way the interface reaches the page's storage", () => {
    const directs = sourcesDeLInterface()
      .map((chemin) => relative(RACINE_INTERFACE, chemin))
      .filter((chemin) => chemin !== "hote/reglagesLocaux.ts")
      .filter((chemin) =>
        /\blocalStorage\s*\.\s*(getItem|setItem|removeItem|clear)\b|\blocalStorage\s*\[/.test(
          readFileSync(`${RACINE_INTERFACE}/${chemin}`, "utf8"),
        ),
      );
    expect(directs).toEqual([]);
  });
});
