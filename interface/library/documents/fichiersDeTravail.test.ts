import { describe, expect, it } from "vitest";
import { estFichierDeTravail } from "./fichiersDeTravail";

describe("working files are never course documents", () => {
  it.each([
    ["Cours/P2/Cardio/Cardio — notes et erreurs.zip", true],
    ["Cours/P2/Cardio/Annoté — Cardio.pdf", true],
    ["Cours/P2/Cardio/Annoté — Cardio.PDF", true],
    ["Cours/P2/Cardio/Annoté — Cardio.png", false],
    ["Cours/P2/Cardio/Cardio — annoté.pdf", true],
    ["Cours/P2/_Carnet/erreur.png", true],
    ["Cours/_x.pdf", true],
    ["Cours/P2/Cardio/Cardio.pdf.part", true],
    ["Cours/P2/Cardio/Cardio.pdf", false],
    ["Cours/P2/Car_dio/Cardio.pdf", false],
    ["Cours/P2/Annote\u0301 — Cardio.pdf", true],
  ])("%j → %s", (rel, travail) => {
    expect(estFichierDeTravail(rel)).toBe(travail);
  });
});
