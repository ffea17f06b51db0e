// The skeleton the AI instruction gives is a file this program reads, in
// both interface languages.
import { afterEach, describe, expect, it } from "vitest";
import { fixerLangue } from "../../src/lib/i18n/langue";
import { consigneIA } from "./consigneIA";
import { lireFichierDEpreuve } from "./fichierDEpreuve";

afterEach(() => fixerLangue(null));

describe("the AI instruction", () => {
  it.each(["fr", "en"] as const)("in %s, holds a skeleton that imports as one question", (langue) => {
    fixerLangue(langue);
    const texte = consigneIA();
    const squelette = texte.slice(texte.indexOf("\n{") + 1, texte.indexOf("\n}") + 2);
    const lue = lireFichierDEpreuve(squelette, "cours.qcm.json");
    expect(lue.questions).toHaveLength(1);
    expect(lue.questions[0]?.options).toHaveLength(5);
    expect(lue.ecartees.size).toBe(0);
    expect(texte).toContain(langue === "fr" ? "sans rien inventer" : "invent nothing");
  });
});
