import { describe, expect, it } from "vitest";
import { motsDeLaPage, type LigneLue, type MotLu, type PageLue } from "./motsDeLaPage";

// A page of 1 000 × 2 000 pixels: x in tenths of a percent, y in twentieths.
const mot = (text: string, x0: number, y0: number, x1: number, y1: number, confidence = 90): MotLu => ({
  text,
  confidence,
  bbox: { x0, y0, x1, y1 },
});
const ligne = (y0: number, y1: number, ...words: MotLu[]): LigneLue => ({
  words,
  bbox: { x0: Math.min(...words.map((m) => m.bbox.x0)), y0, x1: 900, y1 },
});
const page = (...lignes: LigneLue[]): PageLue => ({ blocks: [{ paragraphs: [{ lines: lignes }] }] });

describe("a line's row height", () => {
  it.each([
    ["the gap to the next line", 100, 140, 160, 60 / 20],
    ["at least its ink height", 100, 140, 120, 40 / 20],
    ["at most 1.9 times its ink height", 100, 140, 400, 76 / 20],
    ["exactly 1.9 times", 100, 140, 176, 76 / 20],
  ])("%s", (_cas, haut, bas, hautSuivante, h) => {
    const { mots } = motsDeLaPage(
      page(
        ligne(haut, bas, mot("un", 100, haut, 200, bas)),
        ligne(hautSuivante, hautSuivante + 40, mot("deux", 100, hautSuivante, 200, hautSuivante + 40)),
      ),
      1000,
      2000,
    );
    expect(mots[0]!.h).toBeCloseTo(h, 3);
    expect(mots[1]!.h).toBeCloseTo(2, 3);
  });
});

describe("the words of a page", () => {
  it("keeps confident, non-blank words, places them in percent and ends each line", () => {
    const resultat = motsDeLaPage(
      page(
        ligne(500, 540, mot("Bas", 100, 500, 250, 540), mot("de", 270, 505, 320, 540)),
        ligne(
          100,
          140,
          mot("L'œsophage", 100, 90, 400, 150),
          mot("douteux", 420, 100, 600, 140, 44),
          mot("  ", 620, 100, 640, 140),
          mot("relie", 660, 100, 760, 140, 45),
        ),
        ligne(300, 340, mot("illisible", 100, 300, 300, 340, 10)),
      ),
      1000,
      2000,
    );
    expect(resultat.mots).toEqual([
      { x: 10, y: 4.5, l: 30, h: 5.7, t: "L'œsophage" },
      { x: 66, y: 4.5, l: 10, h: 5.7, t: "relie", fin: true },
      { x: 10, y: 25, l: 15, h: 2, t: "Bas" },
      { x: 27, y: 25, l: 5, h: 2, t: "de", fin: true },
    ]);
    expect(resultat.texte).toBe("L'œsophage relie\nBas de");
  });

  it("gives nothing for a page without a kept word", () => {
    expect(motsDeLaPage({ blocks: null }, 1000, 2000)).toEqual({ mots: [], texte: "" });
    expect(motsDeLaPage(page(ligne(0, 10, mot("x", 0, 0, 5, 10, 3))), 1000, 2000)).toEqual({
      mots: [],
      texte: "",
    });
  });

  it("gives a line of no height an ink height of one pixel", () => {
    const { mots } = motsDeLaPage(page(ligne(100, 100, mot("·", 100, 100, 110, 100))), 1000, 2000);
    expect(mots[0]!.h).toBeCloseTo(0.05, 3);
  });
});
