import { describe, expect, it } from "vitest";
import { ajouterJours, jourDeLInstant, joursEntre, midiLocal } from "../jours";
import { etatDesJ, type PassageJ, type Ressenti } from "./etatDesJ";

const CLASSIQUE = [0, 1, 3, 7, 15, 30];

// Passes given as "day:feeling", ranked in order.
const passes = (...lignes: string[]): PassageJ[] =>
  lignes.map((ligne, i) => {
    const [jour, ressenti] = ligne.split(":");
    return { rang: i + 1, jour: jour!, ressenti: (ressenti || null) as Ressenti | null };
  });

// Each case as "name day status[+late days][ veille]".
const ecrites = (etat: ReturnType<typeof etatDesJ>) =>
  etat.cases.map(
    (c) =>
      `${c.nom} ${c.jour} ${c.statut}${c.retard ? `+${c.retard}` : ""}${c.veilleExamen ? " veille" : ""}`,
  );

describe("the days of the next J", () => {
  it.each<[string, number[], PassageJ[], string, string | null, string[]]>([
    [
      "J0 learnt on 1 March: J1 the day after",
      CLASSIQUE,
      passes("2026-03-01:correct"),
      "2026-03-01",
      null,
      ["J0 2026-03-01 fait", "J1 2026-03-02 prevu", "J3 2026-03-04 prevu", "J7 2026-03-08 prevu"],
    ],
    [
      "« difficile » on J1 halves the 2-day gap to J3",
      CLASSIQUE,
      passes("2026-03-01:correct", "2026-03-02:difficile"),
      "2026-03-02",
      null,
      ["J0 2026-03-01 fait", "J1 2026-03-02 fait", "J3 2026-03-03 prevu", "J7 2026-03-07 prevu"],
    ],
    [
      "« facile » on J1 stretches it to 3 days",
      CLASSIQUE,
      passes("2026-03-01", "2026-03-02:facile"),
      "2026-03-02",
      null,
      ["J0 2026-03-01 fait", "J1 2026-03-02 fait", "J3 2026-03-05 prevu", "J7 2026-03-09 prevu"],
    ],
    [
      "a J1 planned 3 days ago is late and J3 comes 2 days after today",
      CLASSIQUE,
      passes("2026-03-01"),
      "2026-03-05",
      null,
      ["J0 2026-03-01 fait", "J1 2026-03-02 retard+3", "J3 2026-03-07 prevu", "J7 2026-03-11 prevu"],
    ],
    [
      "the J due today",
      CLASSIQUE,
      passes("2026-03-01"),
      "2026-03-02",
      null,
      ["J0 2026-03-01 fait", "J1 2026-03-02 aujourdhui", "J3 2026-03-04 prevu"],
    ],
    [
      "an exam on 20 March brings the J10 of 22 March to the eve, and what follows starts from there",
      [0, 1, 3, 10, 12],
      passes("2026-03-11", "2026-03-12", "2026-03-15"),
      "2026-03-15",
      "2026-03-20",
      [
        "J0 2026-03-11 fait",
        "J1 2026-03-12 fait",
        "J3 2026-03-15 fait",
        "J10 2026-03-19 prevu veille",
        "J12 2026-03-21 prevu",
      ],
    ],
    [
      "an exam on 20 March leaves a J planned on 18 March where it is",
      [0, 1, 3, 6],
      passes("2026-03-11", "2026-03-12", "2026-03-15"),
      "2026-03-15",
      "2026-03-20",
      ["J0 2026-03-11 fait", "J1 2026-03-12 fait", "J3 2026-03-15 fait", "J6 2026-03-18 prevu"],
    ],
    [
      "a J falling on the eve itself is not marked",
      CLASSIQUE,
      passes("2026-03-11", "2026-03-12", "2026-03-15"),
      "2026-03-15",
      "2026-03-20",
      [
        "J0 2026-03-11 fait",
        "J1 2026-03-12 fait",
        "J3 2026-03-15 fait",
        "J7 2026-03-19 prevu",
        "J15 2026-03-27 prevu",
        "J30 2026-04-11 prevu",
      ],
    ],
    [
      "half gaps round up: 15 days × 1.5 give 23",
      CLASSIQUE,
      passes("2026-01-01", "2026-01-02", "2026-01-04", "2026-01-08", "2026-01-16:facile"),
      "2026-01-16",
      null,
      [
        "J0 2026-01-01 fait",
        "J1 2026-01-02 fait",
        "J3 2026-01-04 fait",
        "J7 2026-01-08 fait",
        "J15 2026-01-16 fait",
        "J30 2026-02-08 prevu",
      ],
    ],
    [
      "half gaps round up: 5 days × 0.5 give 3",
      [0, 5],
      passes("2026-01-01:difficile"),
      "2026-01-01",
      null,
      ["J0 2026-01-01 fait", "J5 2026-01-04 prevu"],
    ],
    [
      "across the last Sunday of March",
      CLASSIQUE,
      passes("2026-03-28"),
      "2026-03-30",
      null,
      ["J0 2026-03-28 fait", "J1 2026-03-29 retard+1", "J3 2026-04-01 prevu"],
    ],
    [
      "across the last Sunday of October",
      CLASSIQUE,
      passes("2026-10-24", "2026-10-25"),
      "2026-10-25",
      null,
      ["J0 2026-10-24 fait", "J1 2026-10-25 fait", "J3 2026-10-27 prevu"],
    ],
  ])("%s", (_cas, sequence, donnees, aujourdhui, examen, attendu) =>
    expect(ecrites(etatDesJ(sequence, donnees, aujourdhui, examen)).slice(0, attendu.length)).toEqual(
      attendu,
    ),
  );

  it("orders passes by day, then rank", () =>
    expect(
      ecrites(
        etatDesJ(
          CLASSIQUE,
          [
            { rang: 2, jour: "2026-03-02", ressenti: null },
            { rang: 1, jour: "2026-03-01", ressenti: null },
          ],
          "2026-03-02",
        ),
      ).slice(0, 3),
    ).toEqual(["J0 2026-03-01 fait", "J1 2026-03-02 fait", "J3 2026-03-04 prevu"]));

  it.each<[string, string, string]>([
    ["a moved day in the future is kept", "2026-03-06", "J1 2026-03-06 prevu"],
    ["a moved day gone by makes the J late", "2026-03-03", "J1 2026-03-03 retard+1"],
  ])("%s", (_cas, deplace, attendu) =>
    expect(
      ecrites(etatDesJ(CLASSIQUE, passes("2026-03-01"), "2026-03-04", null, new Map([[2, deplace]])))[1],
    ).toBe(attendu),
  );

  it("has nothing to plan before J0", () =>
    expect(etatDesJ(CLASSIQUE, [], "2026-03-01")).toEqual({
      cases: [],
      prochain: null,
      demarre: false,
      termine: false,
      enPlus: 0,
    }));

  it("is finished after the last J and counts passes beyond it", () => {
    const etat = etatDesJ(
      CLASSIQUE,
      passes(
        "2026-01-01",
        "2026-01-02",
        "2026-01-04",
        "2026-01-08",
        "2026-01-16",
        "2026-01-31",
        "2026-02-10",
      ),
      "2026-02-10",
    );
    expect(etat).toMatchObject({ prochain: null, demarre: true, termine: true, enPlus: 1 });
    expect(etat.cases).toHaveLength(6);
  });

  it("gives the first pending J as the next one", () =>
    expect(etatDesJ(CLASSIQUE, passes("2026-03-01"), "2026-03-01").prochain).toMatchObject({
      rang: 2,
      nom: "J1",
    }));
});

describe("calendar days", () => {
  it.each<[string, number, string]>([
    ["2026-03-28", 1, "2026-03-29"],
    ["2026-03-29", 1, "2026-03-30"],
    ["2026-10-25", -1, "2026-10-24"],
    ["2025-12-31", 1, "2026-01-01"],
  ])("%s + %i days is %s", (jour, n, attendu) => {
    expect(ajouterJours(jour, n)).toBe(attendu);
    expect(joursEntre(jour, attendu)).toBe(n);
  });

  it.each<[string, string]>([
    // Paris is at +1 until 01:00 UTC on 29 March 2026, then at +2.
    ["2026-03-28T23:30:00.000Z", "2026-03-29"],
    ["2026-03-28T22:30:00.000Z", "2026-03-28"],
    ["2026-10-24T22:30:00.000Z", "2026-10-25"],
    ["2026-10-25T22:30:00.000Z", "2026-10-25"],
  ])("a pass at %s belongs to the local day %s", (iso, jour) => expect(jourDeLInstant(iso)).toBe(jour));

  it.each<[string, string]>([
    ["2026-03-29", "2026-03-29T10:00:00.000Z"],
    ["2026-10-25", "2026-10-25T11:00:00.000Z"],
  ])("noon of %s is %s", (jour, iso) => expect(midiLocal(jour)).toBe(iso));
});
