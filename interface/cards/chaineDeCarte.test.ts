import { describe, expect, it } from "vitest";
import { perles } from "./chaineDeCarte";

const passage = (le: string, note: number, ecartJours: number | null) => ({ cle: le, le, note, ecartJours });

describe("a card's chain", () => {
  it("colours passages by rating, shows gaps and the next return", () => {
    const vie = {
      passages: [
        passage("2026-03-02T09:00:00+01:00", 3, null),
        passage("2026-03-02T18:00:00+01:00", 1, 0),
        passage("2026-04-06T09:00:00+02:00", 2, 49),
      ],
      coupes: 0,
      prochainJours: 1,
      total: 3,
    };
    expect(perles(vie, false)).toEqual([
      { ton: "bon", titre: "Bien — le 2 mars", lien: null, longueur: null },
      { ton: "faible", titre: "Encore — le 2 mars", lien: "même jour", longueur: 14 },
      { ton: "moyen", titre: "Difficile — le 6 avr.", lien: "49 j", longueur: 14 + 17 * 6 },
      { ton: "creux", titre: "Revient demain", lien: "1 j", longueur: 31 },
    ]);
    expect(perles(vie, true)).toHaveLength(3);
  });

  it.each([
    [-3, "Revient en retard de 3 j", "due"],
    [0, "Revient aujourd'hui", "due"],
    [90, "Revient dans 3 mois", "3 mois"],
  ])("next return in %d days", (j, titre, lien) => {
    const [perle] = perles({ passages: [], coupes: 0, prochainJours: j, total: 0 }, false);
    expect(perle).toMatchObject({ ton: "creux", titre, lien });
  });

  it("marks cut passages and hides the first real gap", () => {
    const liste = perles(
      { passages: [passage("2026-01-10T10:00:00+01:00", 4, 5)], coupes: 2, prochainJours: null, total: 3 },
      false,
    );
    expect(liste).toEqual([
      { ton: "coupe", titre: "2 passages plus anciens", lien: null, longueur: null },
      { ton: "bon", titre: "Facile — le 10 janv.", lien: null, longueur: null },
    ]);
  });
});
