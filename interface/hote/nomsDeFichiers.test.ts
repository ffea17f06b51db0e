import { describe, expect, it } from "vitest";
import { nomDeDossier, safeName } from "./nomsDeFichiers";

describe("safeName", () => {
  it.each([
    ["Anatomie / Os : *crâne*?", "Anatomie - Os - -crâne--"],
    ['a"b<c>d|e\\f', "a-b-c-d-e-f"],
    ["  deux   mots \t\n ici ", "deux mots ici"],
    ["...caché", "caché"],
    [" .caché", "caché"],
    ["Cafe\u0301", "Café"],
    ["", "sans-nom"],
    ["  ...  ", "sans-nom"],
    ["x".repeat(130), "x".repeat(120)],
    ["😀".repeat(121), "😀".repeat(120)],
    ["Cours: 1/2?", "Cours- 1-2-"],
    ["..cache", "cache"],
    ["...", "sans-nom"],
    [". .x", "x"],
    [" . . .profil", "profil"],
    ["Cours\tdu\nlundi", "Cours du lundi"],
    ["a".repeat(130), "a".repeat(120)],
  ])("%j → %j", (titre, attendu) => {
    expect(safeName(titre)).toBe(attendu);
  });
});

describe("nomDeDossier", () => {
  it.each([
    ["/home/a/ORBILANE/", "ORBILANE"],
    ["C:\\Users\\a\\Vault\\\\", "Vault"],
    ["Cours/L1/poly.pdf", "poly.pdf"],
    ["seul", "seul"],
  ])("%j → %j", (chemin, attendu) => {
    expect(nomDeDossier(chemin)).toBe(attendu);
  });
});
