// Which series a side entry keeps, the sections in tree order, the title
// filter and the gap between two copies.
import { describe, expect, it } from "vitest";
import type { Serie, Tentative } from "./lignes";
import {
  dansLaListe,
  ecartEntre,
  filtreParTitre,
  questionsFiltrees,
  sectionsParMatiere,
  type ListeChoisie,
  type MatiereDeListe,
} from "./listesDeSeries";

const serie = (
  id: string,
  titre: string,
  subjectId: string | null = null,
  chapterId: string | null = null,
): Serie => ({
  id,
  titre,
  subjectId,
  chapterId,
  bareme: null,
  feedback: "end",
  timerSec: 0,
  position: 0,
  creeLe: null,
});
const copie = (justes: number, questions = 100): Tentative => ({
  id: "t",
  serieId: "s",
  subjectId: null,
  chapterId: null,
  mode: "serie",
  titre: "T",
  debutLe: "2026-01-01T00:00:00Z",
  finLe: null,
  score: 0,
  scoreMax: 0,
  justes,
  questions,
  dureeMs: 0,
});
const cardio: MatiereDeListe = {
  id: "cardio",
  nom: "Cardiologie",
  couleur: "#f00",
  chapitres: [
    { id: "c1", nom: "Souffles" },
    { id: "c2", nom: "Rythme" },
  ],
};
const pneumo: MatiereDeListe = { id: "pneumo", nom: "Pneumologie", couleur: "#00f", chapitres: [] };
const matieres = new Map([cardio, pneumo].map((m) => [m.id, m]));

describe("the side lists", () => {
  const cas: [string, ListeChoisie, Serie, Tentative | undefined, boolean][] = [
    ["all", { quoi: "toutes" }, serie("s", "A"), undefined, true],
    ["never sat, no copy", { quoi: "jamais" }, serie("s", "A"), undefined, true],
    ["never sat, one copy", { quoi: "jamais" }, serie("s", "A"), copie(10), false],
    ["to redo at 49 %", { quoi: "a-refaire" }, serie("s", "A"), copie(49), true],
    ["to redo at 50 %", { quoi: "a-refaire" }, serie("s", "A"), copie(50), false],
    ["to redo without copy", { quoi: "a-refaire" }, serie("s", "A"), undefined, false],
    ["its subject", { quoi: "matiere", id: "cardio" }, serie("s", "A", "cardio"), undefined, true],
    ["another subject", { quoi: "matiere", id: "pneumo" }, serie("s", "A", "cardio"), undefined, false],
    ["no subject", { quoi: "sans-matiere" }, serie("s", "A"), undefined, true],
    ["a subject gone counts as none", { quoi: "sans-matiere" }, serie("s", "A", "disparue"), undefined, true],
    ["a live subject is not none", { quoi: "sans-matiere" }, serie("s", "A", "cardio"), undefined, false],
  ];
  it.each(cas)("%s", (_, liste, s, derniere, attendu) => {
    expect(dansLaListe(s, liste, derniere, matieres)).toBe(attendu);
  });
});

describe("the sections by subject and chapter", () => {
  it("follows the tree order, then the chapterless block, then the series without subject", () => {
    const sections = sectionsParMatiere(
      [
        serie("a", "A", "pneumo"),
        serie("b", "B", "cardio", "c2"),
        serie("c", "C", "cardio"),
        serie("d", "D", "cardio", "c1"),
        serie("e", "E", "ailleurs"),
        serie("f", "F"),
      ],
      [cardio, pneumo],
    );
    expect(
      sections.map((s) => [s.nom, s.blocs.map((b) => [b.nom, b.series.map((x) => x.id).join("")])]),
    ).toEqual([
      [
        "Cardiologie",
        [
          ["Souffles", "d"],
          ["Rythme", "b"],
          [null, "c"],
        ],
      ],
      ["Pneumologie", [[null, "a"]]],
      [null, [[null, "ef"]]],
    ]);
  });
});

describe("the title filter", () => {
  it.each([
    ["ecg", ["Électro ECG"]],
    ["ÉLECTRO", ["Électro ECG"]],
    ["colle  du", ["Colle du lundi"]],
    ["", ["Électro ECG", "Colle du lundi"]],
    ["rien", []],
  ])("%j keeps %j", (filtre, titres) => {
    const series = [serie("a", "Électro ECG"), serie("b", "Colle du lundi")];
    expect(filtreParTitre(series, filtre).map((s) => s.titre)).toEqual(titres);
  });
});

describe("the gap between two copies", () => {
  const jour = (d: string) => new Date(`${d}T12:00:00Z`);
  it.each([
    ["2026-01-01", "2026-01-01", { texte: "même jour" }],
    ["2026-01-01", "2026-01-02", { texte: "{n} j", n: 1 }],
    ["2026-01-01", "2026-03-01", { texte: "{n} j", n: 59 }],
    ["2026-01-01", "2026-03-02", { texte: "{n} mois", n: 2 }],
    ["2026-01-01", "2026-12-31", { texte: "{n} mois", n: 12 }],
    ["2026-01-01", "2027-01-01", { texte: "1 an" }],
    ["2026-01-01", "2027-08-10", { texte: "{n} ans", n: 2 }],
  ])("%s → %s", (a, b, attendu) => {
    expect(ecartEntre(jour(a), jour(b))).toEqual(attendu);
  });
});

describe("the editor's question filter", () => {
  const q = (enonce: string, options: [string, boolean][], explication = "") => ({
    enonce,
    explication,
    qrp: false,
    options: options.map(([text, correct]) => ({ text, correct })),
  });
  const questions = [
    q("Le souffle systolique", [
      ["Mitral", true],
      ["Aortique", false],
    ]),
    q("Sans bonne réponse", [
      ["Péricardite", false],
      ["Autre", false],
    ]),
    q(
      "Prête",
      [
        ["Seule", true],
        ["Autre", false],
      ],
      "Le piège : l'éjection",
    ),
  ];
  it.each([
    ["", "toutes", ["Le souffle systolique", "Sans bonne réponse", "Prête"]],
    ["", "pretes", ["Le souffle systolique", "Prête"]],
    ["", "a-finir", ["Sans bonne réponse"]],
    ["pericardite", "toutes", ["Sans bonne réponse"]],
    ["EJECTION", "toutes", ["Prête"]],
    ["mitral", "a-finir", []],
  ] as const)("%j in %s", (filtre, segment, enonces) => {
    expect(questionsFiltrees(questions, filtre, segment).map((x) => x.enonce)).toEqual(enonces);
  });
});
