import { afterEach, beforeEach, describe, expect, it } from "vitest";
import { fixerLangue } from "../../src/lib/i18n/langue";
import type { Tranche } from "../tranches";
import {
  fractionDeProgression,
  texteDeLaPosition,
  texteDeLaQuestion,
  texteDesSoeurs,
  texteDuFiltreVide,
  texteDuFlash,
  texteDuPlafond,
  texteProchaineRevision,
} from "./textes";

// French typography puts narrow no-break spaces before ":" and friends.
const simple = (texte: string | null) => texte?.replace(/[\u202f\u00a0]/g, " ") ?? null;

beforeEach(() => fixerLangue("fr"));
afterEach(() => fixerLangue(null));

describe("session texts", () => {
  it.each([
    [{ atteint: false, nouvellesRetenues: 0, revisionsRetenues: 0 }, null],
    [
      { atteint: true, nouvellesRetenues: 0, revisionsRetenues: 1 },
      "Plafond du jour atteint : 1 révision reste due.",
    ],
    [
      { atteint: true, nouvellesRetenues: 3, revisionsRetenues: 0 },
      "Plafond du jour atteint : 3 nouvelles restent dues.",
    ],
    [
      { atteint: true, nouvellesRetenues: 1, revisionsRetenues: 12 },
      "Plafond du jour atteint : 12 révisions et 1 nouvelle restent dues.",
    ],
  ])("cap report %j", (rapport, attendu) => {
    expect(simple(texteDuPlafond(rapport))).toBe(attendu);
  });

  it.each([
    [3, 10, false, "4 / 10+", 0.2727],
    [9, 10, true, "10 / 10", 0.9],
    [10, 10, true, "10 / 10", 1],
  ])("position %d of %d (exhausted %s) reads %s", (position, longueur, epuisee, texte, fraction) => {
    expect(simple(texteDeLaPosition(position, longueur, epuisee))).toBe(texte);
    expect(fractionDeProgression(position, longueur, epuisee)).toBeCloseTo(fraction, 3);
  });

  it.each([
    [
      1,
      "Cette carte sera supprimée définitivement. C'est sans retour : pour la revoir plus tard, mets-la plutôt de côté.",
    ],
    [
      6,
      "Cette note et ses 6 cartes seront supprimées définitivement. C'est sans retour : pour la revoir plus tard, mets-la plutôt de côté.",
    ],
  ])("delete question for a note of %d cards", (n, attendu) => {
    expect(simple(texteDeLaQuestion(n))).toBe(attendu);
  });

  it.each([
    [{ genre: "enterree", n: 1 } as const, "Notion enterrée — elle revient demain."],
    [{ genre: "enterree", n: 3 } as const, "Notion enterrée — ses 3 cartes reviennent demain."],
    [{ genre: "supprimee", n: 1 } as const, "Carte supprimée."],
    [{ genre: "supprimee", n: 6 } as const, "Note supprimée — ses 6 cartes avec elle."],
  ])("flash %j", (flash, attendu) => {
    expect(simple(texteDuFlash(flash))).toBe(attendu);
  });

  it("speaks of buried siblings, the empty band filter and the next review", () => {
    expect(simple(texteDesSoeurs(1))).toMatch(
      /^1 carte de notions déjà vues aujourd'hui est gardée pour demain/,
    );
    expect(simple(texteDesSoeurs(5))).toMatch(
      /^5 cartes de notions déjà vues aujourd'hui sont gardées pour demain/,
    );
    expect(simple(texteDuFiltreVide(new Set<Tranche>(["tres_difficile", "facile"])))).toBe(
      "Rien à faire aujourd'hui dans les tranches choisies (faciles, très difficiles).",
    );
    expect(simple(texteProchaineRevision("4 j", 12))).toBe(
      "Prochaine révision dans 4 j · 12 cartes programmées.",
    );
    expect(simple(texteProchaineRevision("10 min", 1))).toBe("Prochaine révision dans 10 min.");
    expect(simple(texteProchaineRevision(null, 0))).toBe("Aucune carte programmée pour ce deck.");
  });
});
