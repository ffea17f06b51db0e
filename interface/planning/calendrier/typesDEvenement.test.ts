import { describe, expect, it } from "vitest";
import {
  CLE_EXAMEN,
  couleurAffichee,
  couleurDeCoche,
  estMasque,
  trierTypes,
  typesDeBaseManquants,
  type TypeDEvenement,
} from "./typesDEvenement";

const TYPES: TypeDEvenement[] = [
  { id: "cm", name: "CM", color: "#3f51b5", position: 0 },
  { id: "sport", name: "Sport", color: "#0b8043", position: 9999 },
];

describe("the colour an event is drawn in", () => {
  it.each([
    ["an exam", { isExam: true, typeId: "cm", color: "#123456" }, "#d50000"],
    ["a typed event, the type's colour now", { isExam: false, typeId: "cm", color: "#123456" }, "#3f51b5"],
    ["a deleted type, its stored colour", { isExam: false, typeId: "parti", color: "#123456" }, "#123456"],
    ["nothing stored", { isExam: false, typeId: null, color: null }, "#94a3b8"],
  ])("%s", (_, evenement, attendu) => {
    expect(couleurAffichee(evenement, TYPES)).toBe(attendu);
  });
});

describe("hidden events", () => {
  it.each([
    ["an exam, exams hidden", { isExam: true, typeId: null, color: null }, [CLE_EXAMEN], true],
    ["an exam, its former type hidden", { isExam: true, typeId: "cm", color: null }, ["cm"], false],
    ["a typed event, its type hidden", { isExam: false, typeId: "cm", color: null }, ["cm"], true],
    ["a typed event, another hidden", { isExam: false, typeId: "cm", color: null }, ["sport"], false],
    ["a deleted type is never hidden", { isExam: false, typeId: "parti", color: null }, ["parti"], false],
  ])("%s", (_, evenement, masques, attendu) => {
    expect(estMasque(evenement, TYPES, masques)).toBe(attendu);
  });
});

describe("base types offered once per device", () => {
  it.each([
    ["first use, CM already there", [], TYPES, ["ed", "tp"]],
    ["all offered before (one deleted since)", ["cm", "ed", "tp"], [], []],
    [
      "a type named like the base, any case",
      [],
      [
        { id: "x", name: " td ", color: "#000000", position: 3 },
        { id: "y", name: "ed", color: "#000000", position: 4 },
      ],
      ["cm", "tp"],
    ],
  ])("%s", (_, offertes, types, attendu) => {
    expect(typesDeBaseManquants(offertes, types).map((b) => b.nature)).toEqual(attendu);
  });
});

it("types are listed by position, equal positions in store order", () => {
  const types = [
    { id: "a", position: 9999 },
    { id: "b", position: 1 },
    { id: "c", position: 9999 },
    { id: "d", position: 0 },
  ];
  expect(trierTypes(types).map((t) => t.id)).toEqual(["d", "b", "a", "c"]);
});

it.each([
  ["#ffffff", "#1d1d1f"],
  ["#f4511e", "#ffffff"],
  ["#7986cb", "#ffffff"],
  ["#ffeb3b", "#1d1d1f"],
  ["#d50000", "#ffffff"],
])("a check mark on %s is drawn in %s", (fond, attendu) => {
  expect(couleurDeCoche(fond)).toBe(attendu);
});
