import { describe, expect, it } from "vitest";
import { isExamTitle, natureOfTitle, subjectForTitle } from "./reconnaissance";
import { typeForTitle, typeDeBase, type TypeDEvenement } from "./typesDEvenement";

describe("a title that names an exam", () => {
  it.each([
    ["Partiel d'anatomie", true],
    ["EXAMEN final", true],
    ["Examens de janvier", true],
    ["Colle de physique", true],
    ["Khôlle de maths", true],
    ["kholle", true],
    ["DS de chimie", true],
    ["DS: optique", true],
    ["Maths DS", true],
    ["Contrôle continu", true],
    ["Épreuve de synthèse", true],
    ["ECN blanc", true],
    ["EDN 2027", true],
    ["Concours PASS", true],
    ["Collège de France", false],
    ["Réunion Wednesday", false],
    ["Poids et mesures", false],
    ["Réexamen du dossier", false],
    ["CM Anatomie", false],
    ["", false],
  ])("%s → %s", (titre, attendu) => {
    expect(isExamTitle(titre)).toBe(attendu);
  });
});

describe("the nature of a lecture from its title", () => {
  it.each([
    ["CM Anatomie", "cm"],
    ["Cours magistral de droit", "cm"],
    ["Cours Magistraux", "cm"],
    ["TP chimie", "tp"],
    ["Travaux pratiques de bio", "tp"],
    ["Travail pratique", "tp"],
    ["TD physio", "ed"],
    ["ED de biochimie", "ed"],
    ["Enseignements dirigés", "ed"],
    ["Enseignement dirigé", "ed"],
    ["Travaux dirigés", "ed"],
    ["TD1 groupe B", "ed"],
    ["TP et CM", "cm"],
    ["Redaction", null],
    ["Wednesday meeting", null],
    ["ATP synthase", null],
    ["Scmx", null],
  ])("%s → %s", (titre, attendu) => {
    expect(natureOfTitle(titre)).toBe(attendu);
  });
});

const TYPES: TypeDEvenement[] = [
  { id: "t-cm", name: " cm ", color: "#3f51b5", position: 0 },
  { id: "t-ed", name: "ED", color: "#8e24aa", position: 1 },
  { id: "t-sport", name: "Sport", color: "#0b8043", position: 9999 },
];

describe("the base type a title gives", () => {
  it.each([
    ["CM Anatomie", "t-cm"],
    ["TD physio", "t-ed"],
    ["TP chimie", null],
    ["Footing", null],
  ])("%s → %s", (titre, attendu) => {
    expect(typeForTitle(titre, TYPES)?.id ?? null).toBe(attendu);
  });

  it("finds no base type once it is deleted", () => {
    expect(
      typeDeBase(
        "ed",
        TYPES.filter((t) => t.id !== "t-ed"),
      ),
    ).toBeNull();
  });
});

describe("the subject a title names", () => {
  const matieres = [
    { id: "art", name: "Art" },
    { id: "ana", name: "Anatomie" },
    { id: "ana2", name: "Anatomie générale" },
    { id: "m1", name: "Maths 1" },
    { id: "ue", name: "UE" },
  ];
  it.each([
    ["Partiel", null],
    ["Départ en stage", null],
    ["Partiel d'anatomie", "ana"],
    ["CM Anatomie Générale", "ana2"],
    ["Histoire de l'art", "art"],
    ["Maths 12", null],
    ["DS Maths 1", "m1"],
    ["UE libre", null],
  ])("%s → %s", (titre, attendu) => {
    expect(subjectForTitle(titre, matieres)?.id ?? null).toBe(attendu);
  });
});
