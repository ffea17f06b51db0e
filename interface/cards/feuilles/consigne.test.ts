// The instruction asks for exactly what the sheet reader reads: a sheet
// written by its letter imports as cards.
import { afterEach, describe, expect, it } from "vitest";
import { fixerLangue } from "../../src/lib/i18n/langue";
import { consigneDesCartes } from "./consigne";
import { readSheet } from "./lectureDeFeuille";

describe("the instruction for an AI assistant", () => {
  afterEach(() => fixerLangue(null));
  it.each(["fr", "en"] as const)(
    "(%s) prescribes the header the reader knows, and the examples",
    (langue) => {
      fixerLangue(langue);
      const texte = consigneDesCartes();
      expect(texte).toContain("recto<TAB>verso<TAB>texte<TAB>remarque<TAB>tags");
      expect(texte).toContain(langue === "fr" ? "rein,filtration" : "kidney,filtration");
      expect(texte).toContain(langue === "fr" ? "Physiologie rénale.tsv" : "Renal physiology.tsv");
      const enTete = /recto<TAB>verso<TAB>texte<TAB>remarque<TAB>tags/
        .exec(texte)![0]
        .replace(/<TAB>/g, "\t");
      const feuille = `${enTete}\nQuestion ?\tRéponse\t\t\trein\n\t\tLe {{c1::rein}} filtre.\t\trein,filtration\n`;
      expect(readSheet(feuille, "Cours.tsv").notes.map((n) => n.type)).toEqual(["basic", "cloze"]);
    },
  );
});
