import { describe, expect, it } from "vitest";
import { bornesDuContraste, etirerLeContraste, luminance } from "./contraste";

// An image of `total` pixels: each [count, grey] run in order, the rest `fond`.
function image(total: number, fond: number, ...taches: [number, number][]): Uint8ClampedArray {
  const rgba = new Uint8ClampedArray(total * 4);
  let i = 0;
  const poser = (gris: number) => {
    rgba.set([gris, gris, gris, 200], i * 4);
    i++;
  };
  for (const [nombre, gris] of taches) for (let k = 0; k < nombre; k++) poser(gris);
  while (i < total) poser(fond);
  return rgba;
}
const gris = (rgba: Uint8ClampedArray, pixel: number) => rgba[pixel * 4]!;

describe("luminance", () => {
  it.each([
    [0, 0, 0, 0],
    [255, 255, 255, 255],
    [255, 0, 0, 76],
    [0, 255, 0, 149],
    [0, 0, 255, 29],
    [10, 20, 30, 18],
  ])("(%d, %d, %d) → %d", (r, g, b, y) => {
    expect(luminance(r, g, b)).toBe(y);
  });
});

describe("the bounds of the stretch", () => {
  it.each([
    ["an ordinary page: 30 % ink at 50 on paper at 200", image(1000, 200, [300, 50]), { lo: 50, hi: 200 }],
    ["a flat grey page", image(1000, 128), null],
    ["a page whose two ends lie 39 apart", image(1000, 200, [500, 161]), null],
    ["a page whose two ends lie 40 apart", image(1000, 200, [500, 160]), { lo: 160, hi: 200 }],
    [
      "ends taken at 2 %: 1 % of pure black does not count",
      image(1000, 220, [10, 0], [100, 60]),
      { lo: 60, hi: 220 },
    ],
    [
      "a sparse page: 1 % of faint ink at 180 on paper at 250",
      image(10000, 250, [100, 180]),
      { lo: 180, hi: 250 },
    ],
    [
      "a sparse page with greyish edges: the ink's middle level",
      image(10000, 250, [40, 150], [60, 170], [50, 230]),
      { lo: 170, hi: 250 },
    ],
    ["a white page with one speck of dust", image(10000, 250, [1, 0]), null],
    ["a sparse page whose ink is too close to the paper", image(10000, 250, [100, 215]), null],
    ["no pixel", new Uint8ClampedArray(0), null],
  ])("%s", (_cas, rgba, attendu) => {
    expect(bornesDuContraste(rgba)).toEqual(attendu);
  });
});

describe("the stretch", () => {
  it("maps lo to black and hi to white, clamps beyond, and makes every pixel opaque grey", () => {
    const rgba = image(1000, 200, [300, 50], [5, 20], [1, 125], [5, 240]);
    expect(etirerLeContraste(rgba)).toBe(true);
    expect([0, 300, 305, 306, 400].map((p) => gris(rgba, p))).toEqual([0, 0, 128, 255, 255]);
    for (let i = 0; i < rgba.length; i += 4) {
      expect(rgba[i + 1]).toBe(rgba[i]);
      expect(rgba[i + 2]).toBe(rgba[i]);
      expect(rgba[i + 3]).toBe(255);
    }
  });

  it("takes a colour page by its luminance", () => {
    const rgba = new Uint8ClampedArray(100 * 4);
    for (let p = 0; p < 100; p++) rgba.set(p < 50 ? [255, 0, 0, 255] : [255, 255, 255, 255], p * 4);
    expect(etirerLeContraste(rgba)).toBe(true);
    expect([gris(rgba, 0), gris(rgba, 99)]).toEqual([0, 255]);
  });

  it("leaves a flat page untouched, alpha included", () => {
    const rgba = image(1000, 128);
    const avant = rgba.slice();
    expect(etirerLeContraste(rgba)).toBe(false);
    expect(rgba).toEqual(avant);
  });

  it("turns the faint text of a sparse page dark and its paper white", () => {
    const rgba = image(10000, 250, [100, 180]);
    expect(etirerLeContraste(rgba)).toBe(true);
    expect(gris(rgba, 0)).toBe(0);
    expect(gris(rgba, 5000)).toBe(255);
  });
});
