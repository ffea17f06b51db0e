import { describe, expect, it } from "vitest";
import { lireVueFenetre, parametresDeVue } from "./vueFenetre";

describe("lireVueFenetre", () => {
  it.each([
    ["", { genre: "principale" }],
    ["?fenetre=route&chemin=%2Fqcm", { genre: "route", chemin: "/qcm" }],
    [
      "?fenetre=route&chemin=%2Flibrary%2Fgroupe%2Fc1%3Fdoc%3Dd1",
      { genre: "route", chemin: "/library/groupe/c1?doc=d1" },
    ],
    ["?fenetre=route&chemin=%2F%2Fevil.example", { genre: "principale" }],
    ["?fenetre=route&chemin=%2F%5Cevil.example", { genre: "principale" }],
    ["?fenetre=route&chemin=%2Fa%5Cb", { genre: "principale" }],
    ["?fenetre=route&chemin=qcm", { genre: "principale" }],
    ["?fenetre=route", { genre: "principale" }],
    ["?fenetre=atelier&doc=d1&page=3", { genre: "atelier", doc: "d1", page: 3 }],
    ["?fenetre=atelier&doc=d1&page=0", { genre: "atelier", doc: "d1" }],
    ["?fenetre=atelier&doc=d1&page=x", { genre: "atelier", doc: "d1" }],
    ["?fenetre=atelier", { genre: "principale" }],
    ["?fenetre=autre&chemin=%2Fqcm", { genre: "principale" }],
  ])("%s", (recherche, attendu) => {
    expect(lireVueFenetre(recherche)).toEqual(attendu);
  });

  it("reads back the view it writes", () => {
    for (const vue of [
      { genre: "route", chemin: "/flashcards/d 1/review?x=é&y=2" },
      { genre: "atelier", doc: "d&1", page: 12 },
    ] as const) {
      expect(lireVueFenetre(`?${parametresDeVue(vue).toString()}`)).toEqual(vue);
    }
  });
});
