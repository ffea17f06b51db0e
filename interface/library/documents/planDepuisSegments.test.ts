import { describe, expect, it } from "vitest";
import { planDepuisSegments } from "./planDepuisSegments";

describe("the place a found file belongs to", () => {
  it.each([
    ["Cours/poly.pdf", { libelle: "Sans matière" }],
    ["Cours/poly/poly.pdf", { libelle: "Sans matière" }],
    ["Cours/Physio/poly.pdf", { matiere: "Physio", libelle: "Physio" }],
    ["Cours/Physio/Cardio/poly.pdf", { matiere: "Physio", chapitre: "Cardio", libelle: "Physio › Cardio" }],
    [
      "Cours/Physio/Cardio/poly/poly.pdf",
      { matiere: "Physio", chapitre: "Cardio", libelle: "Physio › Cardio" },
    ],
    ["Cours/P2/S1/Physio/poly.pdf", { annee: "P2", semestre: "S1", matiere: "Physio", libelle: "Physio" }],
    [
      "Cours/P2/S1/Physio/Cardio/Extra/poly.pdf",
      { annee: "P2", semestre: "S1", matiere: "Physio", chapitre: "Cardio", libelle: "Physio › Cardio" },
    ],
  ])("%j", (rel, plan) => {
    expect(planDepuisSegments(rel)).toEqual(plan);
  });
});
