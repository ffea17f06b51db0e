// The flashcard screens call a deck by one name, in French as in English.
import { describe, expect, it } from "vitest";
import { textesDeLInterface } from "../../essais/textesDeLInterface";
import { ANGLAIS } from "../../src/lib/i18n/anglais";

const ECRANS = /^cards\/ecrans\//;

describe("the word for a deck on the flashcard screens", () => {
  const textes = textesDeLInterface().filter((t) => ECRANS.test(t.ou));

  it("reads the texts of the screens", () => {
    expect(textes.map((t) => t.cles.at(-1))).toEqual(
      expect.arrayContaining(["Nouveau deck", "Tous les decks"]),
    );
  });

  it.each([
    ["French", (cle: string) => cle],
    ["English", (cle: string) => ANGLAIS.get(cle) ?? ""],
  ])("is always « deck » in %s", (_langue, texte) => {
    const autres = textes
      .filter((t) => t.cles.some((cle) => /\b(paquets?|packs?|packages?)\b/i.test(texte(cle))))
      .map((t) => `${t.ou}: ${t.cles.at(-1)}`);
    expect(autres).toEqual([]);
  });
});
