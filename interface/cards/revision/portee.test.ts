import { describe, expect, it } from "vitest";
import type { Tranche } from "../tranches";
import {
  adresseAvecFiltre,
  basculerTranche,
  optionsDuLot,
  porteeDeLAdresse,
  type PorteeSeance,
} from "./portee";

const p = (texte: string) => new URLSearchParams(texte);

describe("a session's scope from its address", () => {
  it.each<[string, string | undefined, string, PorteeSeance]>([
    ["one deck", "d1", "tranches=facile", { genre: "deck", deckId: "d1" }],
    ["every deck", undefined, "", { genre: "tous" }],
    [
      "an exam mix, size by default",
      undefined,
      "decks=a,b",
      { genre: "partiels", deckIds: ["a", "b"], taille: 300 },
    ],
    ["a size above 500", undefined, "decks=a&size=900", { genre: "partiels", deckIds: ["a"], taille: 500 }],
    ["a size of 0", undefined, "decks=a&size=0", { genre: "partiels", deckIds: ["a"], taille: 1 }],
    [
      "an unreadable size",
      undefined,
      "decks=a,,b&size=abc",
      { genre: "partiels", deckIds: ["a", "b"], taille: 300 },
    ],
  ])("%s", (_cas, deckId, requete, attendu) => {
    expect(porteeDeLAdresse(deckId, p(requete))).toEqual(attendu);
  });
});

describe("band filter", () => {
  it.each<[Tranche[] | null, Tranche, Tranche[] | null]>([
    [null, "facile", ["facile"]],
    [["facile"], "moyenne", ["facile", "moyenne"]],
    [["facile", "moyenne"], "facile", ["moyenne"]],
    [["facile"], "facile", null],
    [["nouvelle", "facile", "moyenne", "difficile"], "tres_difficile", null],
  ])("%j, click on %s → %j", (avant, tranche, apres) => {
    const suivant = basculerTranche(avant ? new Set(avant) : null, tranche);
    expect(suivant ? [...suivant].sort() : null).toEqual(apres ? [...apres].sort() : null);
  });

  it("goes into the address in band order, and leaves it when empty", () => {
    const avec = adresseAvecFiltre(p("decks=a&size=5"), new Set<Tranche>(["difficile", "nouvelle"]));
    expect(avec.toString()).toBe("decks=a&size=5&tranches=nouvelle%2Cdifficile");
    expect(adresseAvecFiltre(avec, null).toString()).toBe("decks=a&size=5");
  });
});

describe("batch options", () => {
  const tranches = new Set<Tranche>(["facile"]);
  it.each<[string, PorteeSeance, { cram: boolean; sansEnterrement: boolean }, object]>([
    [
      "a deck",
      { genre: "deck", deckId: "d" },
      { cram: false, sansEnterrement: false },
      { deckId: "d", limit: 50, tranches: ["facile"], sansEnterrement: false },
    ],
    [
      "a deck, cramming, no burying",
      { genre: "deck", deckId: "d" },
      { cram: true, sansEnterrement: true },
      { deckId: "d", limit: 200, cram: true, tranches: ["facile"], sansEnterrement: true },
    ],
    [
      "every deck",
      { genre: "tous" },
      { cram: false, sansEnterrement: false },
      { deckId: null, limit: 50, tranches: ["facile"], sansEnterrement: false },
    ],
    [
      "an exam mix",
      { genre: "partiels", deckIds: ["a", "b"], taille: 120 },
      { cram: false, sansEnterrement: false },
      {
        deckIds: ["a", "b"],
        limit: 120,
        tranches: ["facile"],
        cram: true,
        shuffle: true,
        sansEnterrement: false,
      },
    ],
  ])("%s", (_cas, portee, drapeaux, attendu) => {
    expect(optionsDuLot(portee, tranches, drapeaux)).toEqual(attendu);
  });
});
