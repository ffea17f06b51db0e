import { describe, expect, it } from "vitest";
import { cadreDansLaColonne, finPourDisposition, geometrieDuBloc, layoutOverlaps } from "./disposition";

const h = (heure: number, minutes = 0) => heure * 60 + minutes;
const bloc = (cle: string, debut: number, fin: number) => ({
  cle,
  debut,
  fin: finPourDisposition(debut, fin),
});

describe("overlapping blocks share the day in columns", () => {
  it.each([
    [
      "10–11, 10:30–11:30, 11–12: one group of two columns, the third back in the first",
      [bloc("a", h(10), h(11)), bloc("b", h(10, 30), h(11, 30)), bloc("c", h(11), h(12))],
      { a: [0, 2], b: [1, 2], c: [0, 2] },
    ],
    [
      "blocks that touch end to start are separate groups",
      [bloc("a", h(8), h(9)), bloc("b", h(9), h(10))],
      { a: [0, 1], b: [0, 1] },
    ],
    [
      "a 10-minute block pushes aside one starting 20 minutes later",
      [bloc("court", h(9), h(9, 10)), bloc("suivant", h(9, 20), h(10))],
      { court: [0, 2], suivant: [1, 2] },
    ],
    [
      "three at once, given out of order",
      [bloc("c", h(14), h(15)), bloc("a", h(14), h(16)), bloc("b", h(14, 30), h(15))],
      { c: [0, 3], a: [1, 3], b: [2, 3] },
    ],
  ])("%s", (_, blocs, attendu) => {
    const places = layoutOverlaps(blocs);
    expect(Object.fromEntries([...places].map(([cle, p]) => [cle, [p.col, p.cols]]))).toEqual(attendu);
  });
});

describe("a block's height in the hour grid", () => {
  it.each([
    [
      "a 10-minute event: 15 minutes, 20 pixels, one line",
      h(9),
      h(9, 10),
      { haut: 432, hauteur: 20, uneLigne: true },
    ],
    ["40 minutes: 32 pixels, still one line", h(9), h(9, 40), { haut: 432, hauteur: 32, uneLigne: true }],
    ["one hour: two lines", h(9), h(10), { haut: 432, hauteur: 48, uneLigne: false }],
    ["ending another day: down to midnight", h(23), null, { haut: 1104, hauteur: 48, uneLigne: false }],
  ])("%s", (_, debut, fin, attendu) => {
    expect(geometrieDuBloc(debut, fin)).toEqual(attendu);
  });

  it("places a block of a two-column group in the second half", () => {
    expect(cadreDansLaColonne({ col: 1, cols: 2 }, 200)).toEqual({ gauche: 102, largeur: 96 });
  });
});
