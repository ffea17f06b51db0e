// @vitest-environment happy-dom
import { afterEach, describe, expect, it } from "vitest";
import type { ResumeDeck } from "../../shell/api";
import { fixerLangue } from "../../src/lib/i18n/langue";
import {
  appliquerFiltre,
  choisirFiltre,
  entreesDeNavigation,
  titreDuPanneau,
  TOUS,
  type FiltreListe,
} from "../decks/filtreDeListe";
import { couleursRecentes, MARQUEURS, retirerLeStyleMarque } from "../notes/styleDuTexte";
import { tailleAjustee, zoomMolette } from "../notes/zoom";
import { duree, phraseDeCharge, phraseDeReport } from "../reglagesEtude";
import { texteDeLigne } from "../notes/champsEditeur";

const deck = (id: string, subjectId: string | null, due = 0): ResumeDeck => ({
  id,
  name: id,
  subjectId,
  chapterId: null,
  badge: null,
  badgeCouleur: null,
  total: due,
  due,
  fresh: 0,
});
const matieres = [
  { id: "physio", name: "Physiologie", color: "#f00", groupe: "P1 · S1" },
  { id: "anat", name: "Anatomie", color: "#0f0", groupe: "P1 · S1" },
  { id: "vide", name: "Histologie", color: "#00f", groupe: "P1 · S1" },
];
const decks = [
  deck("a", "anat", 3),
  deck("b", "physio"),
  deck("c", "perdue", 2),
  deck("d", null),
  deck("e", "anat", 1),
];

describe("the deck list's filter", () => {
  it.each<[string, FiltreListe, string[], string]>([
    ["all decks", { genre: "tous" }, ["a", "b", "c", "d", "e"], "Mes decks"],
    ["decks with due cards", { genre: "dus" }, ["a", "c", "e"], "À réviser aujourd'hui"],
    ["decks with a deadline", { genre: "butoir" }, ["b"], "Avec une date butoir"],
    ["one subject", { genre: "matiere", id: "anat" }, ["a", "e"], "Anatomie"],
    ["no known subject", { genre: "sansMatiere" }, ["c", "d"], "Sans matière"],
    ["a subject gone from the tree", { genre: "matiere", id: "perdue" }, ["c"], "Mes decks"],
  ])("keeps %s", (_cas, filtre, ids, titre) => {
    expect(appliquerFiltre(decks, filtre, matieres, new Set(["b", "zz"])).map((d) => d.id)).toEqual(ids);
    expect(titreDuPanneau(filtre, matieres)).toBe(titre);
  });

  it("goes back to all decks when the active entry is chosen again", () => {
    const anat: FiltreListe = { genre: "matiere", id: "anat" };
    expect(choisirFiltre(TOUS, anat)).toEqual(anat);
    expect(choisirFiltre(anat, { genre: "matiere", id: "anat" })).toEqual(TOUS);
    expect(choisirFiltre(anat, { genre: "matiere", id: "physio" })).toEqual({
      genre: "matiere",
      id: "physio",
    });
    expect(choisirFiltre({ genre: "dus" }, { genre: "dus" })).toEqual(TOUS);
  });

  it("lists the side navigation: due sum, deadline entry, subjects holding decks in tree order, then the rest", () => {
    expect(entreesDeNavigation(decks, matieres, new Set())).toEqual({
      dues: 6,
      butoir: false,
      matieres: [
        { matiere: matieres[0], dues: 0 },
        { matiere: matieres[1], dues: 4 },
      ],
      sansMatiere: { dues: 2 },
    });
    const filés = entreesDeNavigation([deck("a", "anat")], matieres, new Set(["a"]));
    expect(filés.butoir).toBe(true);
    expect(filés.sansMatiere).toBeNull();
  });
});

describe("text styles", () => {
  it("keeps the six most recent colours, newest first, without repeats", () => {
    expect(couleursRecentes(["#111111", "#222222"], "#222222")).toEqual(["#222222", "#111111"]);
    expect(couleursRecentes(["#1", "#2", "#3", "#4", "#5", "#6"], "#7")).toEqual([
      "#7",
      "#1",
      "#2",
      "#3",
      "#4",
      "#5",
    ]);
    expect(couleursRecentes(["#dc2626"], "#DC2626")).toEqual(["#dc2626"]);
  });

  it.each([
    [
      "a highlight around the marked part only",
      `<span style="background-color: rgb(253, 230, 138);">a</span><span style="background-color: ${MARQUEURS.surlignage};">b<span style="background-color: rgb(1, 1, 1);">c</span></span>`,
      "background-color" as const,
      MARQUEURS.surlignage,
      ["background-color" as const],
      `<span style="background-color: rgb(253, 230, 138);">a</span>bc`,
    ],
    [
      "a colour kept beside other styles",
      `<span style="color: ${MARQUEURS.couleur}; font-weight: bold;">x</span>`,
      "color" as const,
      MARQUEURS.couleur,
      ["color" as const],
      `<span style="font-weight: bold;">x</span>`,
    ],
    [
      "font family and size together, font elements unwrapped",
      `<font face="${MARQUEURS.police}" size="5">y</font> <span style="font-family: '${MARQUEURS.police}'; font-size: x-large;">z</span>`,
      "font-family" as const,
      MARQUEURS.police,
      ["font-family" as const, "font-size" as const],
      `y z`,
    ],
  ])("removes %s", (_cas, html, propriete, marqueur, aRetirer, attendu) => {
    const racine = document.createElement("div");
    racine.innerHTML = html;
    retirerLeStyleMarque(racine, propriete, marqueur, aRetirer);
    expect(racine.innerHTML).toBe(attendu);
  });
});

describe("image zoom", () => {
  it.each([
    [1, -100, 1.12],
    [1, 100, 1],
    [5.9, -1, 6],
    [2, 0, 2],
  ])("zoom %d with a wheel step %d reads %d", (z, delta, attendu) =>
    expect(zoomMolette(z, delta)).toBeCloseTo(attendu),
  );

  it("fits the image inside its frame by the smaller ratio, then zooms", () => {
    const cadre = { largeur: 800, hauteur: 400 };
    expect(tailleAjustee(cadre, { largeur: 1000, hauteur: 1000 }, 1)).toEqual({ largeur: 400, hauteur: 400 });
    expect(tailleAjustee(cadre, { largeur: 1600, hauteur: 400 }, 2)).toEqual({ largeur: 1600, hauteur: 400 });
    expect(tailleAjustee(cadre, { largeur: 0, hauteur: 0 }, 1)).toEqual({ largeur: 0, hauteur: 0 });
  });
});

describe("the phrases in English", () => {
  afterEach(() => fixerLangue(null));

  it.each<[string, () => string, string, string]>([
    ["a short duration", () => duree(12), "12 j", "12 d"],
    ["months", () => duree(90), "3 mois", "3 mo"],
    [
      "one postponed card",
      () => phraseDeReport(1, 1, false),
      "1 carte reportée de 1 jour.",
      "1 card postponed by 1 day.",
    ],
    [
      "none to spread",
      () => phraseDeReport(0, 3, true),
      "Aucun retard à étaler ici.",
      "No backlog to spread here.",
    ],
    [
      "the load for one new card",
      () => phraseDeCharge(1, 5).texte,
      "5 révisions par jour une fois le rythme installé, pour 1 nouvelle par jour.",
      "5 reviews a day once the rhythm is settled, for 1 new card a day.",
    ],
    [
      "zero new cards (singular in French only)",
      () => phraseDeCharge(0, 5).texte,
      "0 révisions par jour une fois le rythme installé, pour 0 nouvelle par jour.",
      "0 reviews a day once the rhythm is settled, for 0 new cards a day.",
    ],
    [
      "an occlusion row",
      () => texteDeLigne("image_occlusion", { occlusions: [{}, {}] }),
      "Schéma — 2 zones",
      "Diagram — 2 areas",
    ],
  ])("%s", (_cas, phrase, francais, anglais) => {
    fixerLangue("fr");
    expect(phrase()).toBe(francais);
    fixerLangue("en");
    expect(phrase()).toBe(anglais);
  });
});
