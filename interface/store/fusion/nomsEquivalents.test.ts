import { describe, expect, it } from "vitest";
import {
  choisirParmi,
  comparer,
  formeDeveloppee,
  motsDuNom,
  normaliserNom,
  type GenreComparaison,
  type Niveau,
} from ".";

describe("normalising a name", () => {
  it.each([
    ["Cœur\u200b et  Æther", "coeur et aether"],
    ["Straße", "strasse"],
    ["L’anatomie", "l anatomie"],
    ["ﬁbrose—Stéréo", "fibrose stereo"],
    ["Ana\u00adto\u2060mie\ufeff", "anatomie"],
    ["  Biologie (cellulaire) ", "biologie cellulaire"],
  ])("%s → %s", (nom, attendu) => {
    expect(normaliserNom(nom)).toBe(attendu);
  });

  it("drops stop words and a single plural s", () => {
    expect(motsDuNom("Sciences de la Vie et des Os").map((m) => m.forme)).toEqual(["science", "vie", "os"]);
    expect(motsDuNom("Stress").map((m) => m.forme)).toEqual(["stress"]);
  });

  it.each([
    ["Cardio", "cardiologie"],
    ["Bio chim", "biochimie"],
    ["SHS", "sciencehumainesociale"],
    ["Sciences humaines et sociales", "sciencehumainesociale"],
    ["Stats", "statistique"],
    ["Biostats", "biostatistique"],
    ["Cardio pneumo", "cardiologiepneumologie"],
  ])("expanded form of %s is %s", (nom, attendu) => {
    expect(formeDeveloppee(nom)).toBe(attendu);
  });
});

const cas: [GenreComparaison, string, string, Niveau | null][] = [
  // names
  ["nom", "Cardio", "cardiologie", "egal"],
  ["nom", "Histo", "Histologie", "egal"],
  ["nom", "Cardiologie", "Pneumologie", null],
  ["nom", "Neurologie", "Neurologe", "probable"],
  ["nom", "Anatomie", "Anatomy", null],
  ["nom", "Chir digestive", "Chirurgie digestive", "probable"],
  ["nom", "LAS 2", "LAS2", "egal"],
  ["nom", "Hématologie", "Hépatologie", null],
  ["nom", "Stats", "Statistiques", "egal"],
  ["nom", "Gastro", "Gastro entérologie", "egal"],
  ["nom", "SHS", "Sciences humaines et sociales", "egal"],
  ["nom", "Le Cœur", "coeur", "egal"],
  ["nom", "", "Cardio", null],
  ["nom", "de la", "du le", null],
  ["nom", "Os", "Muscles", null],
  // years
  ["academic_years", "PASS 2025", "P1 2025", "egal"],
  ["academic_years", "PASS 2025-2026", "P1 2025", "egal"],
  ["academic_years", "PASS 2025", "PASS 2026", null],
  ["academic_years", "PASS", "PASS 2025", "probable"],
  ["academic_years", "PASS", "DFGSM2", null],
  ["academic_years", "1ère année", "PASS", "egal"],
  ["academic_years", "LAS 2", "LAS2", "egal"],
  ["academic_years", "P2 2025-26", "DFGSM 2 2025", "egal"],
  ["academic_years", "PASS", "Ma première prépa", null],
  ["academic_years", "Prépa concours", "prepa concours", "egal"],
  // semesters
  ["semesters", "S1", "Semestre 1", "egal"],
  ["semesters", "S1", "1er semestre", "egal"],
  ["semesters", "S1", "premier semestre", "egal"],
  ["semesters", "Semestre 1", "premier semestre", "egal"],
  ["semesters", "S01 2025", "1er semestre", "egal"],
  ["semesters", "S1", "S2", null],
  ["semesters", "S1", "Automne", null],
  ["semesters", "Automne", "automne", "egal"],
];

describe("comparing two labels", () => {
  it.each(cas)("%s: %s / %s → %s", (genre, a, b, attendu) => {
    expect(comparer(genre, a, b)).toBe(attendu);
    expect(comparer(genre, b, a)).toBe(attendu);
  });
});

describe("choosing among candidates", () => {
  const choisir = (nom: string, candidats: string[]) => choisirParmi("nom", nom, candidats, (c) => c);
  it.each([
    [
      "one equal wins over probables",
      "Cardio",
      ["Cardiologie", "Cardiologe"],
      { un: "Cardiologie", niveau: "egal" },
    ],
    ["one probable", "Neurologe", ["Neurologie", "Pneumologie"], { un: "Neurologie", niveau: "probable" }],
    [
      "several equal are ambiguous",
      "Cardio",
      ["Cardiologie", "cardio"],
      { ambigus: ["Cardiologie", "cardio"] },
    ],
    [
      "several probable are ambiguous",
      "Chir digestive",
      ["Chirurgie digestive", "Chirur digestive"],
      { ambigus: ["Chirurgie digestive", "Chirur digestive"] },
    ],
    ["none", "Os", ["Muscles"], null],
  ])("%s", (_, nom, candidats, attendu) => {
    expect(choisir(nom, candidats)).toEqual(attendu);
  });
});
