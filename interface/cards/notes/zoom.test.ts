import { describe, expect, it } from "vitest";
import { tailleAjustee, zoomMolette } from "./zoom";

describe("image zoom", () => {
  it.each([
    [1, -100, 1.12],
    [1, 100, 1],
    [5.9, -1, 6],
    [2, 0, 2],
  ])("zoom %d with a wheel step %d reads %d", (z, delta, attendu) =>
    expect(zoomMolette(z, delta)).toBeCloseTo(attendu),
  );

  it("fits the image inside its frame by the smaller ratio, then zooms", () => {
    const cadre = { largeur: 800, hauteur: 400 };
    expect(tailleAjustee(cadre, { largeur: 1000, hauteur: 1000 }, 1)).toEqual({ largeur: 400, hauteur: 400 });
    expect(tailleAjustee(cadre, { largeur: 1600, hauteur: 400 }, 2)).toEqual({ largeur: 1600, hauteur: 400 });
    expect(tailleAjustee(cadre, { largeur: 0, hauteur: 0 }, 1)).toEqual({ largeur: 0, hauteur: 0 });
  });
});
