import { describe, expect, it } from "vitest";
import type { ResumeDeck } from "../magasin/decks";
import { filtrerParNom, matieresDeLArbre, reordonner, sections } from "./sectionsDecks";

const deck = (id: string, name: string, subjectId: string | null): ResumeDeck => ({
  id,
  name,
  subjectId,
  chapterId: null,
  badge: null,
  badgeCouleur: null,
  total: 0,
  due: 0,
  fresh: 0,
});

describe("decks screen sections", () => {
  it("gives subjects their stored colour, else the palette's by rank in the semester", () => {
    const arbre = [
      {
        id: "p1",
        label: "P1",
        semesters: [
          {
            id: "s1",
            label: "S1",
            subjects: [
              { id: "a", name: "A", color: "#123456", chapters: [] },
              { id: "b", name: "B", color: null, chapters: [] },
            ],
          },
        ],
      },
    ];
    expect(matieresDeLArbre(arbre)).toEqual([
      { id: "a", name: "A", color: "#123456", groupe: "P1 · S1" },
      { id: "b", name: "B", color: "#8e24aa", groupe: "P1 · S1" },
    ]);
  });

  const matieres = [
    { id: "physio", name: "Physiologie", color: "#f00", groupe: "P1 · S1" },
    { id: "anat", name: "Anatomie", color: "#8e24aa", groupe: "P1 · S1" },
  ];
  const decks = [
    deck("a", "Cœur", "anat"),
    deck("b", "Rein", "physio"),
    deck("c", "Divers", "perdue"),
    deck("d", "Foie", null),
  ];

  it("groups in tree order, empty subjects hidden, unknown subjects with the orphans last", () => {
    expect(sections(decks, matieres, true).map((s) => [s.nom, s.decks.map((d) => d.id)])).toEqual([
      ["Physiologie", ["b"]],
      ["Anatomie", ["a"]],
      ["Sans matière", ["c", "d"]],
    ]);
    expect(sections([decks[0]!], matieres, true, true).map((s) => s.nom)).toEqual([
      "Physiologie",
      "Anatomie",
      "Sans matière",
    ]);
    expect(sections(decks, matieres, false)).toEqual([
      { cle: "tous", nom: "Tous les decks", matiere: null, decks },
    ]);
  });

  it("filters names ignoring accents and case", () => {
    expect(filtrerParNom(decks, " COEUR").map((d) => d.id)).toEqual(["a"]);
    expect(filtrerParNom(decks, "")).toHaveLength(4);
  });

  it.each([
    [
      "forward within a section, other sections' slots untouched",
      ["a", "x", "b", "c"],
      ["a", "b", "c"],
      "a",
      "c",
      ["b", "x", "c", "a"],
    ],
    ["backward", ["a", "x", "b", "c"], ["a", "b", "c"], "c", "a", ["c", "x", "a", "b"]],
    ["onto itself", ["a", "b"], ["a", "b"], "a", "a", ["a", "b"]],
  ])("reorders %s", (_, tous, section, deplace, cible, attendu) => {
    expect(reordonner(tous, section, deplace, cible)).toEqual(attendu);
  });
});
