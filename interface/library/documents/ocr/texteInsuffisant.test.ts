import { describe, expect, it } from "vitest";
import { caracteresVisibles, texteInsuffisant } from "./texteInsuffisant";

describe("a page's own text", () => {
  it.each([
    ["", 0, true],
    [" \n\t\u00a0 ", 0, true],
    ["Page 12 —", 7, true],
    ["abcdefghij", 10, true],
    ["é".repeat(23), 23, true],
    ["é".repeat(24), 24, false],
    ["a b c d e f g h i j k l m n o p q r s t u v w x", 24, false],
    ["𝑥".repeat(23), 23, true],
    ["Introduction à la physiologie", 26, false],
    ["x".repeat(30), 30, false],
  ])("%j: %d visible characters, to recognise: %s", (texte, nombre, aReconnaitre) => {
    expect(caracteresVisibles(texte)).toBe(nombre);
    expect(texteInsuffisant(texte)).toBe(aReconnaitre);
  });
});
