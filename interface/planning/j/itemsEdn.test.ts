import { describe, expect, it } from "vitest";
import { chercherItemsEdn, etiquetteDeLItem, ITEMS_EDN, numeroDeLEtiquette } from "./itemsEdn";

describe("the EDN items", () => {
  it("are numbered 1 to 367 without a gap, each with a title", () => {
    expect(ITEMS_EDN.map((i) => i.numero)).toEqual(Array.from({ length: 367 }, (_, i) => i + 1));
    expect(ITEMS_EDN.every((i) => i.titre.trim() !== "")).toBe(true);
  });

  it.each<[string, string, number[]]>([
    ["typed without accents", "insuffisance cardiaque de l'adulte", [234]],
    ["with accents and capitals", "INSUFFISANCE CARDIAQUE de l’ADULTE", [234]],
    ["a word without its accent", "ethique medicale", [9]],
    ["digits: the start of the number", "23", [23, 230, 231, 232, 233, 234, 235, 236, 237, 238, 239]],
    ["digits with spaces around", " 367 ", [367]],
  ])("are found %s", (_cas, recherche, numeros) =>
    expect(chercherItemsEdn(recherche).map((i) => i.numero)).toEqual(numeros),
  );

  it("are all given for an empty search", () => expect(chercherItemsEdn("  ")).toHaveLength(367));

  it("name an item target and are read back from its label", () => {
    const item = ITEMS_EDN[233]!;
    expect(etiquetteDeLItem(item)).toBe("Item 234 · Insuffisance cardiaque de l'adulte");
    expect(numeroDeLEtiquette(etiquetteDeLItem(item))).toBe(234);
    expect(numeroDeLEtiquette("Droit des contrats")).toBeNull();
  });
});
