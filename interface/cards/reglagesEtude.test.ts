import { describe, expect, it } from "vitest";
import {
  chainePresentee,
  duree,
  phraseDeCharge,
  phraseDeReport,
  plafondSaisi,
  seuilSaisi,
} from "./reglagesEtude";

describe("study settings readings", () => {
  it("draws the chain at 90 %", () => {
    const chaine = chainePresentee(0.9);
    expect(chaine.noeuds.slice(0, 4).map((n) => n.etiquette)).toEqual(["J+4", "J+18", "J+62", "J+187"]);
    expect(chaine.suivant).toBe("+ 11 mois");
  });

  it.each([
    [0, "0 j"],
    [59, "59 j"],
    [60, "2 mois"],
    [364, "12 mois"],
    [365, "1 an"],
    [583, "1 an"],
    [585, "2 ans"],
  ])("reads %d days as %s", (jours, texte) => expect(duree(jours)).toBe(texte));

  it.each([
    ["-3", 0],
    ["abc", 0],
    ["", 0],
    ["12000", 9999],
    ["35", 35],
  ])("cap typed %s reads %d", (saisi, n) => expect(plafondSaisi(saisi)).toBe(n));

  it.each([
    ["0", 8],
    ["x", 8],
    ["1", 2],
    ["31", 30],
    ["5", 5],
  ])("leech threshold typed %s reads %d", (saisi, n) => expect(seuilSaisi(saisi)).toBe(n));

  it("estimates the load, singular at one new card", () => {
    expect(phraseDeCharge(20, 2.04)).toEqual({
      charge: 41,
      texte: "41 révisions par jour une fois le rythme installé, pour 20 nouvelles par jour.",
    });
    expect(phraseDeCharge(1, 2).texte).toContain("pour 1 nouvelle par jour.");
  });

  it("reports postponing and spreading", () => {
    expect(phraseDeReport(0, 3, false)).toBe("Rien à reporter ici.");
    expect(phraseDeReport(1, 1, false)).toBe("1 carte reportée de 1 jour.");
    expect(phraseDeReport(4, 3, true)).toBe("4 cartes en retard étalées sur 3 jours.");
    expect(phraseDeReport(0, 3, true)).toBe("Aucun retard à étaler ici.");
  });
});
