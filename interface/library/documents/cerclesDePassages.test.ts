import { afterEach, beforeEach, describe, expect, it } from "vitest";
import { fixerLangue } from "../../src/lib/i18n/langue";
import {
  bulleDesPassages,
  cerclesPleinsDeLaMoyenne,
  dureeDuPassage,
  gesteSurCercle,
  minutesMesurees,
  minutesSaisies,
} from "./cerclesDePassages";
import type { Passage } from "./passages";

beforeEach(() => fixerLangue("fr"));
afterEach(() => fixerLangue(null));

describe("a click on the circles", () => {
  it.each([
    // passes declared, circle clicked, outcome
    [0, 1, { genre: "un" }],
    [2, 3, { genre: "un" }],
    [3, 1, { genre: "retirer", garder: 1 }],
    [3, 2, { genre: "retirer", garder: 2 }],
    // the last filled circle takes itself away
    [3, 3, { genre: "retirer", garder: 2 }],
    [1, 1, { genre: "retirer", garder: 0 }],
    // further right than the first empty one: several at once, confirmed
    [1, 3, { genre: "plusieurs", total: 3 }],
    [0, 6, { genre: "plusieurs", total: 6 }],
    // more rows than circles (a merge of two devices): six count
    [8, 6, { genre: "retirer", garder: 5 }],
    [6, 6, { genre: "retirer", garder: 5 }],
  ] as const)("%i passes, circle %i", (compte, k, geste) => {
    expect(gesteSurCercle(compte, k)).toEqual(geste);
  });
});

describe("reading times", () => {
  it.each([
    ["45", 45],
    [" 90 ", 90],
    ["", null],
    ["0", null],
    ["-5", null],
    ["4.5", null],
    ["trois", null],
  ] as const)("typed %j gives %j", (texte, minutes) => {
    expect(minutesSaisies(texte)).toBe(minutes);
  });

  it.each([
    [59, null],
    [60, 1],
    [45 * 60 + 59, 45],
    [Number.NaN, null],
  ] as const)("%f measured seconds give %j minutes", (secondes, minutes) => {
    expect(minutesMesurees(secondes)).toBe(minutes);
  });

  it.each([
    [5, "5 min"],
    [59, "59 min"],
    [60, "1 h"],
    [65, "1 h 05"],
    [135, "2 h 15"],
  ] as const)("%i minutes read %j", (minutes, texte) => {
    expect(dureeDuPassage(minutes)).toBe(texte);
  });
});

describe("the tooltip", () => {
  const passage = (rank: number, doneAt: string, minutes: number | null): Passage => ({
    id: `p${rank}`,
    documentId: "d",
    rank,
    doneAt,
    minutes,
  });

  it("lists each pass with its day and its duration when known", () => {
    expect(
      bulleDesPassages(
        [
          passage(1, "2026-10-03T08:00:00.000Z", 45),
          passage(2, "2026-10-24T22:30:00.000Z", null),
          passage(3, "2026-11-02T09:00:00.000Z", 75),
        ],
        "fr-FR",
      ),
    ).toBe(
      // 22:30 UTC on 24 October is already the 25th in Paris.
      "1. 3 oct. — 45 min\n2. 25 oct.\n3. 2 nov. — 1 h 15",
    );
  });

  it("invites a first click when nothing is declared", () => {
    expect(bulleDesPassages([])).toBe("Jamais déclaré — clique un rond quand tu l'as relu.");
  });
});

it.each([
  [0, 0],
  [2.5, 3],
  [2.49, 2],
  [9, 6],
  [-1, 0],
  [Number.NaN, 0],
])("an average of %f fills %i read-only circles", (moyenne, pleins) => {
  expect(cerclesPleinsDeLaMoyenne(moyenne)).toBe(pleins);
});
