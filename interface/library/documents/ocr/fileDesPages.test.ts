import { describe, expect, it } from "vitest";
import { FileDesPages, PAGES_EN_ATTENTE_MAX } from "./fileDesPages";

function file(courante: number, ...pages: number[]): FileDesPages {
  const f = new FileDesPages();
  f.placer(courante);
  for (const page of pages) f.proposer(page);
  return f;
}
const vider = (f: FileDesPages): number[] => {
  const ordre: number[] = [];
  for (let page = f.suivante(); page !== undefined; page = f.suivante()) ordre.push(page);
  return ordre;
};

describe("the order of the pages", () => {
  it.each([
    ["nearest to the current page first", 10, [1, 9, 14, 12], [9, 12, 14, 1]],
    ["at equal distance, the page ahead first", 10, [8, 12, 9, 11, 10], [10, 11, 9, 12, 8]],
    ["a page proposed twice waits once", 1, [3, 3, 2], [2, 3]],
  ])("%s", (_cas, courante, pages, ordre) => {
    expect(vider(file(courante, ...pages))).toEqual(ordre);
  });

  it("follows the current page as it moves", () => {
    const f = file(1, 2, 30, 31);
    f.placer(29);
    expect(vider(f)).toEqual([30, 31, 2]);
  });
});

describe("the size of the queue", () => {
  it(`keeps the ${PAGES_EN_ATTENTE_MAX} nearest pages, dropping those farthest away`, () => {
    const f = file(50, ...Array.from({ length: 40 }, (_, i) => 31 + i));
    const gardees = f.enAttente();
    expect(gardees).toHaveLength(PAGES_EN_ATTENTE_MAX);
    expect(Math.min(...gardees)).toBe(39);
    expect(Math.max(...gardees)).toBe(62);
  });

  it("refuses a far page when full, and takes a near one in place of the farthest", () => {
    const f = file(1, ...Array.from({ length: PAGES_EN_ATTENTE_MAX }, (_, i) => 2 + i));
    expect(f.proposer(200)).toBe(false);
    expect(f.proposer(1)).toBe(true);
    expect(f.enAttente()).toHaveLength(PAGES_EN_ATTENTE_MAX);
    expect(f.enAttente()).not.toContain(PAGES_EN_ATTENTE_MAX + 1);
  });
});

describe("stopping and asking", () => {
  it("a stop empties the queue and refuses automatic pages until the student asks", () => {
    const f = file(1, 2, 3);
    f.arreter();
    expect(f.estSuspendue).toBe(true);
    expect(f.enAttente()).toEqual([]);
    expect(f.proposer(4)).toBe(false);
    f.demander(1);
    expect(f.estSuspendue).toBe(false);
    expect(f.proposer(4)).toBe(true);
    expect(vider(f)).toEqual([1, 4]);
  });

  it("a page done in this opening is not proposed again, but can be asked for", () => {
    const f = file(1, 2);
    f.terminer(2);
    expect(f.proposer(2)).toBe(false);
    expect(f.enAttente()).toEqual([]);
    f.demander(2);
    expect(f.enAttente()).toEqual([2]);
  });
});
