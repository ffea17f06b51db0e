import { describe, expect, it } from "vitest";
import type { AnneeArbre } from "./arbreDesCours";
import {
  avecNom,
  avecOrdreDesGroupes,
  avecOrdreDesMatieres,
  cheminDe,
  deplacer,
  sansNoeud,
} from "./arbreAffiche";

const chapitre = (id: string, subjectId: string) => ({ id, name: id, subjectId, position: 0 });
const ARBRE: AnneeArbre[] = [
  {
    id: "a1",
    label: "A1",
    semesters: [
      {
        id: "s1",
        label: "S1",
        subjects: [
          { id: "m1", name: "M1", color: null, chapters: [chapitre("c1", "m1"), chapitre("c2", "m1")] },
          { id: "m2", name: "M2", color: "#000000", chapters: [] },
          { id: "m3", name: "M3", color: null, chapters: [] },
        ],
      },
    ],
  },
  { id: "a2", label: "A2", semesters: [{ id: "s2", label: "S2", subjects: [] }] },
];

const ids = (arbre: AnneeArbre[]) =>
  arbre.map((a) => [
    a.id,
    a.semesters.map((s) => [s.id, s.subjects.map((m) => [m.id, m.chapters.map((c) => c.id)])]),
  ]);

describe("the tree as shown", () => {
  it.each([
    ["academic_years", "a1", [["a2", [["s2", []]]]]],
    [
      "semesters",
      "s1",
      [
        ["a1", []],
        ["a2", [["s2", []]]],
      ],
    ],
    [
      "subjects",
      "m1",
      [
        [
          "a1",
          [
            [
              "s1",
              [
                ["m2", []],
                ["m3", []],
              ],
            ],
          ],
        ],
        ["a2", [["s2", []]]],
      ],
    ],
    [
      "chapters",
      "c2",
      [
        [
          "a1",
          [
            [
              "s1",
              [
                ["m1", ["c1"]],
                ["m2", []],
                ["m3", []],
              ],
            ],
          ],
        ],
        ["a2", [["s2", []]]],
      ],
    ],
  ] as const)("without the %s node %s", (niveau, id, reste) => {
    expect(ids(sansNoeud(ARBRE, niveau, id))).toEqual(reste);
    expect(ids(ARBRE)[0]?.[0]).toBe("a1");
  });

  it("finds a node with its ancestors and its subject's place", () => {
    expect(cheminDe(ARBRE, "chapters", "c2")).toMatchObject({
      annee: { id: "a1" },
      semestre: { id: "s1" },
      matiere: { id: "m1" },
      indiceMatiere: 0,
      chapitre: { id: "c2" },
    });
    expect(cheminDe(ARBRE, "subjects", "m3")?.indiceMatiere).toBe(2);
    expect(cheminDe(ARBRE, "semesters", "s9")).toBeNull();
  });

  it("renames one node", () => {
    expect(avecNom(ARBRE, "subjects", "m2", "Pneumo")[0]?.semesters[0]?.subjects.map((m) => m.name)).toEqual([
      "M1",
      "Pneumo",
      "M3",
    ]);
  });

  it("shows siblings in a new order", () => {
    const matieres = avecOrdreDesMatieres(ARBRE, "s1", ["m3", "m1", "m2"]);
    expect(matieres[0]?.semesters[0]?.subjects.map((m) => m.id)).toEqual(["m3", "m1", "m2"]);
    const groupes = avecOrdreDesGroupes(ARBRE, "m1", ["c2", "c1"]);
    expect(groupes[0]?.semesters[0]?.subjects[0]?.chapters.map((c) => c.id)).toEqual(["c2", "c1"]);
  });
});

describe("moving one id in a list", () => {
  it.each([
    { cas: "down onto the last", vers: 2, id: "a", ordre: ["b", "c", "a"] },
    { cas: "up onto the first", vers: 0, id: "c", ordre: ["c", "a", "b"] },
    { cas: "onto its own place", vers: 1, id: "b", ordre: ["a", "b", "c"] },
    { cas: "past the end", vers: 9, id: "a", ordre: ["b", "c", "a"] },
    { cas: "before the start", vers: -1, id: "b", ordre: ["b", "a", "c"] },
    { cas: "an unknown id", vers: 0, id: "z", ordre: ["a", "b", "c"] },
  ])("$cas", ({ vers, id, ordre }) => {
    expect(deplacer(["a", "b", "c"], id, vers)).toEqual(ordre);
  });
});
