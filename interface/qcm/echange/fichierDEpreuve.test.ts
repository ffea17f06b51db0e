import { afterEach, beforeEach, describe, expect, it } from "vitest";
import { fixerLangue } from "../../src/lib/i18n/langue";
import { BAREME_EDN } from "../bareme";
import type { Question, Serie } from "../lignes";
import {
  epreuveEnFichier,
  ErreurDEchange,
  lireFichierDEpreuve,
  nomDuFichier,
  placeDeLEpreuve,
  type FichierDEpreuve,
} from "./fichierDEpreuve";

beforeEach(() => fixerLangue("fr"));
afterEach(() => fixerLangue(null));

const SERIE: Serie = {
  id: "s",
  titre: "Cardio",
  subjectId: null,
  chapterId: null,
  bareme: null,
  feedback: "end",
  timerSec: 0,
  position: 0,
  creeLe: null,
};

const question = (position: number, justes: number): Question => ({
  id: `q${position}`,
  serieId: "s",
  enonce: `Question ${position}`,
  options: ["a", "b", "c", "d"].map((text, i) => ({ text, correct: i < justes })),
  explication: "",
  qrp: false,
  position,
});

function erreur(fn: () => unknown): { message: string; parametres: Record<string, unknown> } {
  try {
    fn();
  } catch (e) {
    if (e instanceof ErreurDEchange) return { message: e.message, parametres: e.parametres };
    throw e;
  }
  throw new Error("aucune erreur");
}

const fichier = (valeurs: Partial<FichierDEpreuve> & Record<string, unknown>) =>
  JSON.stringify({
    format: "vantrel-qcm",
    version: 1,
    epreuve: { titre: "T", feedback: "end" },
    questions: [],
    ...valeurs,
  });

describe("writing a series as a file", () => {
  it("40 questions of which 2 have no right answer: 38 written, 2 left behind", () => {
    const questions = Array.from({ length: 40 }, (_, i) => question(i, i === 7 || i === 30 ? 0 : 1));
    const sortie = epreuveEnFichier(
      SERIE,
      questions,
      { matiere: null, chapitre: null },
      new Date("2026-03-29T01:30:00Z"),
    );
    expect(sortie).toMatchObject({ nom: "Cardio.qcm.json", questions: 38, laissees: 2 });
    const relu = JSON.parse(sortie.texte) as FichierDEpreuve;
    expect(relu.questions).toHaveLength(38);
    expect(relu.questions[0]).toEqual({
      enonce: "Question 0",
      options: [{ text: "a", correct: true }, { text: "b" }, { text: "c" }, { text: "d" }],
    });
    expect(relu.exportedAt).toBe("2026-03-29T01:30:00.000Z");
    expect(sortie.texte).toContain('\n  "format": "vantrel-qcm"');
  });

  it("writes the optional fields only when set", () => {
    const serie = { ...SERIE, bareme: BAREME_EDN, timerSec: 1200, feedback: "immediate" as const };
    const q = {
      ...question(0, 2),
      qrp: true,
      explication: "Parce que.",
      options: [
        { text: "a", correct: true, statut: "indispensable" as const },
        { text: "b", correct: true },
        { text: "c", correct: false, statut: "inacceptable" as const },
      ],
    };
    const relu = JSON.parse(
      epreuveEnFichier(serie, [q], { matiere: "Cardiologie", chapitre: "ECG" }, new Date(0)).texte,
    ) as FichierDEpreuve;
    expect(relu.epreuve).toEqual({
      titre: "Cardio",
      matiere: "Cardiologie",
      chapitre: "ECG",
      bareme: BAREME_EDN,
      feedback: "immediate",
      timerSec: 1200,
    });
    expect(relu.questions[0]).toMatchObject({ qrp: true, explication: "Parce que." });
    expect(relu.questions[0]?.options[2]).toEqual({ text: "c", statut: "inacceptable" });
  });

  it("refuses a series without a ready question", () => {
    expect(
      erreur(() => epreuveEnFichier(SERIE, [question(0, 0)], { matiere: null, chapitre: null }, new Date()))
        .message,
    ).toBe("cette épreuve n'a aucune question prête : il n'y a rien à envoyer");
  });

  it.each([
    { titre: 'a/b\\c:d*e?f"g<h>i|j', nom: "a-b-c-d-e-f-g-h-i-j.qcm.json" },
    { titre: "  Colle   du\t12  ", nom: "Colle du 12.qcm.json" },
    { titre: "   ", nom: "Épreuve.qcm.json" },
    { titre: "x".repeat(100), nom: `${"x".repeat(80)}.qcm.json` },
  ])("file name of $titre", ({ titre, nom }) => {
    expect(nomDuFichier(titre)).toBe(nom);
  });
});

describe("reading a received file", () => {
  it.each([
    {
      cas: "not JSON",
      texte: "{pas du json",
      message: "{nom} n'est pas un fichier d'épreuve lisible (JSON attendu)",
      parametres: { nom: "recu.qcm.json" },
    },
    {
      cas: "another format",
      texte: fichier({ format: "autre" as never }),
      message: "ce fichier n'est pas une épreuve Orbilane",
      parametres: {},
    },
    {
      cas: "no epreuve",
      texte: fichier({ epreuve: undefined }),
      message: "ce fichier n'est pas une épreuve Orbilane",
      parametres: {},
    },
    {
      cas: "questions not a list",
      texte: fichier({ questions: {} as never }),
      message: "ce fichier n'est pas une épreuve Orbilane",
      parametres: {},
    },
    {
      cas: "version 2",
      texte: fichier({ version: 2 }),
      message: "épreuve créée par une version plus récente de Orbilane (v{version})",
      parametres: { version: 2 },
    },
    {
      cas: "no usable question",
      texte: fichier({ questions: [{ enonce: "Q", options: [{ text: "a" }, { text: "b" }] }] }),
      message: "aucune question exploitable dans ce fichier",
      parametres: {},
    },
  ])("$cas is refused", ({ texte, message, parametres }) => {
    expect(erreur(() => lireFichierDEpreuve(texte, "recu.qcm.json"))).toEqual({ message, parametres });
  });

  it("keeps usable questions, counts the others by reason, reads the series fields", () => {
    const lue = lireFichierDEpreuve(
      fichier({
        epreuve: {
          titre: "  ",
          matiere: " Cardiologie ",
          feedback: "immediate",
          timerSec: 59.7,
          bareme: { correct: 0, mode: "edn" },
        } as never,
        questions: [
          {
            enonce: "  <script>alert(1)</script> ",
            options: [
              { text: " a ", correct: true, statut: "indispensable" },
              { text: "  " },
              { text: "b", statut: "indispensable" },
            ],
            qrp: true,
          },
          { enonce: "", options: [{ text: "a", correct: true }, { text: "b" }] },
          { enonce: "Q", options: [{ text: "a", correct: true }] },
          { enonce: "Q", options: [{ text: "a", correct: "true" }, { text: "b" }] },
          { enonce: "Q2", options: [{ text: "a" }, { text: "b" }] },
          "pas une question",
        ] as never,
      }),
      "f",
    );
    expect(lue).toMatchObject({
      titre: "Épreuve importée",
      matiere: "Cardiologie",
      chapitre: null,
      feedback: "immediate",
      timerSec: 60,
      bareme: { correct: 1, mode: "edn" },
    });
    expect(lue.questions).toEqual([
      {
        enonce: "<script>alert(1)</script>",
        options: [
          { text: "a", correct: true, statut: "indispensable" },
          { text: "b", correct: false },
        ],
        explication: "",
        qrp: true,
      },
    ]);
    expect([...lue.ecartees]).toEqual([
      ["question sans énoncé", 2],
      ["moins de deux propositions", 1],
      ["aucune bonne réponse indiquée", 2],
    ]);
  });
});

describe("where an imported series is filed", () => {
  const matieres = [
    { id: "m1", nom: "Pneumologie" },
    { id: "m2", nom: "cardiologie" },
  ];
  const chapitres = (id: string) => (id === "m2" ? [{ id: "c1", nom: "Électro  cardiogramme" }] : []);
  it.each([
    { matiere: "Cardiologie", chapitre: "electro cardiogramme", attendu: ["m2", "c1"] },
    { matiere: "  CARDIOLOGIE ", chapitre: "Souffles", attendu: ["m2", null] },
    { matiere: "Néphrologie", chapitre: "electro cardiogramme", attendu: [null, null] },
    { matiere: null, chapitre: "electro cardiogramme", attendu: [null, null] },
  ])("$matiere › $chapitre", ({ matiere, chapitre, attendu }) => {
    const place = placeDeLEpreuve(matiere, chapitre, matieres, chapitres);
    expect([place.subject?.id ?? null, place.chapter?.id ?? null]).toEqual(attendu);
  });
});
