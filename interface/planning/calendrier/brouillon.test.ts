import { describe, expect, it } from "vitest";
import { sousFuseau } from "../../essais/fuseau";
import {
  appliquerDuree,
  brouillonDe,
  brouillonHoraire,
  champsAEnregistrer,
  changerTitre,
  choisirType,
  dureeAllumee,
  joursDeLaRepetition,
  peutEnregistrer,
  type Brouillon,
} from "./brouillon";
import type { TypeDEvenement } from "./typesDEvenement";

const TYPES: TypeDEvenement[] = [
  { id: "cm", name: "CM", color: "#3f51b5", position: 0 },
  { id: "ed", name: "ED", color: "#8e24aa", position: 1 },
];

function taper(brouillon: Brouillon, titre: string): Brouillon {
  let courant = brouillon;
  for (let i = 1; i <= titre.length; i += 1) courant = changerTitre(courant, titre.slice(0, i), TYPES);
  return courant;
}

describe("the title re-types the draft while it is typed", () => {
  it.each([
    ["CM Anatomie", { isExam: false, typeId: "cm" }],
    ["Partiel d'anatomie", { isExam: true, typeId: null }],
    ["TD physio", { isExam: false, typeId: "ed" }],
    ["Collège", { isExam: false, typeId: null }],
    ["TP chimie", { isExam: false, typeId: null }],
  ])("%s", (titre, attendu) => {
    expect(taper(brouillonHoraire("2026-09-01"), titre)).toMatchObject(attendu);
  });

  it("stops once a type is picked by hand", () => {
    const choisi = choisirType(taper(brouillonHoraire("2026-09-01"), "CM "), { kind: "sansType" });
    expect(taper(choisi, "Partiel")).toMatchObject({ isExam: false, typeId: null });
  });

  it("does not re-type an event that already had a type", () => {
    const edite = brouillonDe({
      id: "e",
      title: "Sport",
      startsAt: "2026-09-01T06:00:00.000Z",
      endsAt: "2026-09-01T07:00:00.000Z",
      allDay: false,
      isExam: false,
      typeId: "ed",
      subjectId: null,
      location: null,
      notes: null,
    });
    expect(changerTitre(edite, "CM Sport", TYPES)).toMatchObject({
      typeId: "ed",
      start: "08:00",
      end: "09:00",
    });
  });
});

describe("a weekly event", () => {
  it.each([
    ["1 to 15 September", "2025-09-01", "2025-09-15", ["2025-09-01", "2025-09-08", "2025-09-15"]],
    ["until the day before the third week", "2025-09-01", "2025-09-14", ["2025-09-01", "2025-09-08"]],
    ["until before its day", "2025-09-01", "2025-08-31", []],
  ])("%s", (_, jour, jusquau, attendu) => {
    expect(joursDeLaRepetition(jour, jusquau)).toEqual(attendu);
  });

  it("stops at 300 events", () => {
    expect(joursDeLaRepetition("2000-01-03", "2099-01-01")).toHaveLength(300);
  });

  it("cannot be saved without Jusqu'au", () => {
    const brouillon = { ...taper(brouillonHoraire("2025-09-01"), "CM Anatomie"), repeat: "weekly" as const };
    expect(peutEnregistrer(brouillon)).toBe(false);
    expect(peutEnregistrer({ ...brouillon, until: "2025-09-15" })).toBe(true);
    expect(peutEnregistrer({ ...brouillon, repeat: "none", title: "   " })).toBe(false);
  });

  it("keeps its local hour across the change of time, in Paris and in New York", async () => {
    for (const [fuseau, attendu] of [
      ["Europe/Paris", ["2025-10-20T06:00:00.000Z", "2025-10-27T07:00:00.000Z"]],
      ["America/New_York", ["2025-10-27T12:00:00.000Z", "2025-11-03T13:00:00.000Z"]],
    ] as const) {
      await sousFuseau(fuseau, () => {
        const jour = fuseau === "Europe/Paris" ? "2025-10-20" : "2025-10-27";
        const fin = fuseau === "Europe/Paris" ? "2025-10-27" : "2025-11-03";
        const brouillon = {
          ...taper(brouillonHoraire(jour), "CM Anatomie"),
          repeat: "weekly" as const,
          until: fin,
        };
        expect(champsAEnregistrer(brouillon, TYPES).map((c) => c.startsAt)).toEqual(attendu);
      });
    }
  });
});

describe("the saved fields", () => {
  it("an all-day exam runs from 00:00 to 23:59 local, in red, without type", () => {
    const brouillon = {
      ...taper(brouillonHoraire("2026-01-12"), "  Partiel  "),
      allDay: true,
      subjectId: "s",
    };
    expect(champsAEnregistrer(brouillon, TYPES)).toEqual([
      {
        title: "Partiel",
        startsAt: "2026-01-11T23:00:00.000Z",
        endsAt: "2026-01-12T22:59:00.000Z",
        allDay: true,
        isExam: true,
        typeId: null,
        color: "#d50000",
        subjectId: "s",
        location: null,
        notes: null,
      },
    ]);
  });

  it("a timed event without end ends at its start; an untyped one is grey", () => {
    const brouillon = { ...taper(brouillonHoraire("2026-07-01", "14:15", ""), "Dentiste"), location: "Lyon" };
    expect(champsAEnregistrer(brouillon, TYPES)[0]).toMatchObject({
      startsAt: "2026-07-01T12:15:00.000Z",
      endsAt: "2026-07-01T12:15:00.000Z",
      color: "#94a3b8",
      location: "Lyon",
    });
  });
});

describe("duration buttons", () => {
  it.each([
    ["08:00", "08:15", 15],
    ["08:00", "09:00", 60],
    ["08:00", "08:45", null],
  ])("%s–%s lights %s", (start, end, attendu) => {
    expect(dureeAllumee({ start, end })).toBe(attendu);
  });
  it.each([
    ["08:00", 30, "08:30"],
    ["23:30", 60, "23:59"],
  ])("from %s, %i minutes end at %s", (start, duree, attendu) => {
    expect(appliquerDuree({ start, end: "" }, duree).end).toBe(attendu);
  });
});
