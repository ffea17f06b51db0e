import { beforeEach, describe, expect, it } from "vitest";
import { creerBackendMemoire } from "../../store/backendMemoire";
import { magasinDeLaFenetre } from "../../store/localDB";
import {
  lirePassages,
  lirePassagesParDocument,
  oublierPassages,
  poserPassages,
  retirerPassagesAuDela,
} from "./passages";

const QUAND = "2026-03-29T08:30:00.000Z";
const resume = (id: string) => lirePassages(id).map((p) => [p.rank, p.minutes]);

beforeEach(async () => {
  await magasinDeLaFenetre().charger(creerBackendMemoire());
  await poserPassages("d", 1, 30, QUAND);
});

describe("reading passes", () => {
  it.each([
    [
      3,
      null,
      2,
      [
        [1, 30],
        [2, null],
        [3, null],
      ],
    ],
    [
      3,
      45,
      2,
      [
        [1, 30],
        [2, null],
        [3, 45],
      ],
    ],
    [
      2.9,
      12.7,
      1,
      [
        [1, 30],
        [2, 12],
      ],
    ],
    [
      9,
      null,
      5,
      [
        [1, 30],
        [2, null],
        [3, null],
        [4, null],
        [5, null],
        [6, null],
      ],
    ],
    [1, 20, 0, [[1, 30]]],
    [-2, null, 0, [[1, 30]]],
  ])("up to %d with %j minutes: %d made", async (n, minutes, faits, attendu) => {
    expect(await poserPassages("d", n, minutes, QUAND)).toBe(faits);
    expect(resume("d")).toEqual(attendu);
  });

  it("removes the passes beyond a rank, then all, document by document", async () => {
    await poserPassages("d", 4, null, QUAND);
    await poserPassages("e", 2, null, QUAND);
    expect(await retirerPassagesAuDela("d", 2.5)).toBe(2);
    expect(resume("d")).toEqual([
      [1, 30],
      [2, null],
    ]);
    expect(await retirerPassagesAuDela("d", -1)).toBe(2);
    expect([...lirePassagesParDocument().keys()]).toEqual(["e"]);
    expect(await oublierPassages("e")).toBe(2);
    expect(lirePassagesParDocument().size).toBe(0);
  });

  it("dates every pass made at once alike", async () => {
    await poserPassages("d", 3, null, QUAND);
    expect(new Set(lirePassages("d").map((p) => p.doneAt))).toEqual(new Set([QUAND]));
  });
});
