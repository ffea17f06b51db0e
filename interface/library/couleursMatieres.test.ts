import { describe, expect, it } from "vitest";
import type { AnneeArbre } from "./arbreDesCours";
import { choixDeMatieres, couleurAffichee, couleurProposee, PALETTE_MATIERES } from "./couleursMatieres";

describe("subject colours", () => {
  it.each([
    { cas: "the first subject without colour", stockee: null, indice: 0, couleur: "#3f51b5" },
    { cas: "the fourth without colour", stockee: null, indice: 3, couleur: "#e67c73" },
    { cas: "the eighth without colour", stockee: null, indice: 7, couleur: "#7986cb" },
    {
      cas: "the ninth without colour starts the palette again",
      stockee: null,
      indice: 8,
      couleur: "#3f51b5",
    },
    { cas: "the twelfth without colour", stockee: null, indice: 11, couleur: "#e67c73" },
    { cas: "a stored colour wins over its place", stockee: "#123456", indice: 3, couleur: "#123456" },
    { cas: "an empty stored colour counts as none", stockee: "", indice: 1, couleur: "#8e24aa" },
  ])("$cas: $couleur", ({ stockee, indice, couleur }) => {
    expect(couleurAffichee(stockee, indice)).toBe(couleur);
  });

  it("has eight colours in their order", () => {
    expect(PALETTE_MATIERES).toEqual([
      "#3f51b5",
      "#8e24aa",
      "#039be5",
      "#e67c73",
      "#f4511e",
      "#0b8043",
      "#d50000",
      "#7986cb",
    ]);
  });

  it.each([
    [0, "#3f51b5"],
    [3, "#e67c73"],
    [8, "#3f51b5"],
    [9, "#8e24aa"],
  ])("proposes for a semester of %i subjects the colour %s", (n, couleur) => {
    expect(couleurProposee(n)).toBe(couleur);
  });
});

describe("subject choices for selection lists", () => {
  const matiere = (id: string) => ({ id, name: id.toUpperCase(), color: null, chapters: [] });
  it("lists every subject in tree order with its year and semester", () => {
    const arbre: AnneeArbre[] = [
      {
        id: "a1",
        label: "DFGSM2",
        semesters: [
          { id: "s1", label: "S3", subjects: [matiere("m1"), matiere("m2")] },
          { id: "s2", label: "S4", subjects: [] },
        ],
      },
      { id: "a2", label: "DFGSM3", semesters: [{ id: "s3", label: "S5", subjects: [matiere("m3")] }] },
    ];
    expect(choixDeMatieres(arbre)).toEqual([
      { id: "m1", name: "M1", groupe: "DFGSM2 · S3" },
      { id: "m2", name: "M2", groupe: "DFGSM2 · S3" },
      { id: "m3", name: "M3", groupe: "DFGSM3 · S5" },
    ]);
  });
});
