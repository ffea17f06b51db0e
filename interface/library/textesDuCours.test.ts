import { afterEach, beforeEach, describe, expect, it } from "vitest";
import { fixerLangue } from "../src/lib/i18n/langue";
import { ETAT_VIDE, type EtatDesCartes } from "./etatDesCartes";
import {
  bulleDeLaJauge,
  ligneDEtat,
  nombreDeCartes,
  nombreDeDocuments,
  nombreDeGroupes,
  nombreDeMatieres,
  nombreDePolys,
  nombreDeSemestres,
  partsDeLaJauge,
  titreDeSuppression,
} from "./textesDuCours";

// French typography puts a no-break space before "?" and inside « ».
const lisible = (texte: string) => texte.replace(/[\u00a0\u202f]/g, " ");
const etat = (valeurs: Partial<EtatDesCartes>): EtatDesCartes => ({ ...ETAT_VIDE, ...valeurs });

beforeEach(() => fixerLangue("fr"));
afterEach(() => fixerLangue(null));

describe("a subject card's status line", () => {
  it.each([
    {
      cas: "due cards",
      etat: etat({ total: 5, neuves: 2, jeunes: 3, aRevoir: 3 }),
      ligne: "3 à revoir aujourd'hui",
    },
    { cas: "one due card", etat: etat({ total: 5, jeunes: 5, aRevoir: 1 }), ligne: "1 à revoir aujourd'hui" },
    { cas: "all cards new", etat: etat({ total: 4, neuves: 4 }), ligne: "4 nouvelles cartes" },
    { cas: "one new card", etat: etat({ total: 1, neuves: 1 }), ligne: "1 nouvelle carte" },
    { cas: "nothing due, not all new", etat: etat({ total: 4, neuves: 1, mures: 3 }), ligne: "À jour" },
    { cas: "no cards, documents", etat: etat({ polys: 2 }), ligne: "Pas encore de cartes" },
    { cas: "no cards, no documents", etat: etat({}), ligne: "Pas encore commencée" },
  ])("$cas: $ligne", ({ etat: e, ligne }) => {
    expect(ligneDEtat(e)).toBe(ligne);
  });

  it("reads in English, with English plurals", () => {
    fixerLangue("en");
    expect([
      ligneDEtat(etat({ total: 1, neuves: 1 })),
      ligneDEtat(etat({ total: 3, jeunes: 3, aRevoir: 2 })),
    ]).toEqual(["1 new card", "2 to review today"]);
  });
});

describe("counts on the cards", () => {
  it.each([
    [nombreDeSemestres, 0, "0 semestre", "0 semesters"],
    [nombreDeSemestres, 2, "2 semestres", "2 semesters"],
    [nombreDeMatieres, 1, "1 matière", "1 subject"],
    [nombreDeMatieres, 3, "3 matières", "3 subjects"],
    [nombreDeGroupes, 2, "2 groupes", "2 groups"],
    [nombreDePolys, 1, "1 poly", "1 handout"],
    [nombreDePolys, 5, "5 polys", "5 handouts"],
    [nombreDeDocuments, 2, "2 documents", "2 documents"],
    [nombreDeCartes, 0, "aucune", "none"],
    [nombreDeCartes, 12, "12 cartes", "12 cards"],
  ])("count %# → %s / %s", (f, n, fr, en) => {
    expect(f(n)).toBe(fr);
    fixerLangue("en");
    expect(f(n)).toBe(en);
  });
});

describe("the gauge", () => {
  it("gives each stage its share, empty stages left out", () => {
    expect(partsDeLaJauge(etat({ total: 4, neuves: 1, jeunes: 1, mures: 2 }))).toEqual([
      { stade: "neuves", part: 0.25 },
      { stade: "jeunes", part: 0.25 },
      { stade: "mures", part: 0.5 },
    ]);
    expect(partsDeLaJauge(etat({}))).toEqual([]);
  });

  it("says every stage in its tooltip", () => {
    expect(bulleDeLaJauge(etat({ total: 10, neuves: 1, apprentissage: 2, jeunes: 3, mures: 4 }))).toBe(
      "1 neuves · 2 en apprentissage · 3 jeunes · 4 mûres",
    );
  });
});

describe("deletion titles by level", () => {
  it.each([
    ["academic_years", "Supprimer l'année « PASS » ?"],
    ["semesters", "Supprimer le semestre « PASS » ?"],
    ["subjects", "Supprimer la matière « PASS » ?"],
    ["chapters", "Supprimer le groupe « PASS » ?"],
  ] as const)("%s", (niveau, titre) => {
    expect(lisible(titreDeSuppression(niveau, "PASS"))).toBe(titre);
  });
});
