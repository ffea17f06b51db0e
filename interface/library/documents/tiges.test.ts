import { describe, expect, it } from "vitest";
import { cleDeDoublon, extensionAvecPoint, normaliserTige, tigeDe } from "./tiges";

describe("stems", () => {
  it.each([
    ["Poly.pdf", "Poly", ".pdf"],
    ["a.b.pdf", "a.b", ".pdf"],
    ["sans", "sans", ""],
    [".cache", ".cache", ""],
  ])("%j → %j + %j", (nom, tige, extension) => {
    expect(tigeDe(nom)).toBe(tige);
    expect(extensionAvecPoint(nom)).toBe(extension);
  });

  it.each([
    ["Écho  Cardiaques ", "echo cardiaque"],
    ["ECHO CARDIAQUE", "echo cardiaque"],
    ["Cours", "cour"],
    ["Coursss", "courss"],
    ["Cafe\u0301", "cafe"],
  ])("compares %j as %j", (tige, forme) => {
    expect(normaliserTige(tige)).toBe(forme);
  });

  it.each([
    ["Échos.pdf", 10, "echo\u000010"],
    ["echo.PDF", 10, "echo\u000010"],
    ["vide.pdf", 0, null],
  ])("duplicate key of %j (%d bytes)", (nom, taille, cle) => {
    expect(cleDeDoublon(nom, taille)).toBe(cle);
  });
});
