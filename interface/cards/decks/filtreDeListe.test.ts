import { describe, expect, it } from "vitest";
import type { ResumeDeck } from "../magasin/decks";
import {
  appliquerFiltre,
  choisirFiltre,
  entreesDeNavigation,
  titreDuPanneau,
  TOUS,
  type FiltreListe,
} from "./filtreDeListe";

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
