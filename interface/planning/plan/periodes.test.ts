import { afterEach, describe, expect, it } from "vitest";
import { fixerLangue } from "../../src/lib/i18n/langue";
import {
  actionDeLaTouche,
  deplacer,
  etendue,
  ligneDeLaSemaine,
  titreDeLaPeriode,
  type Vue,
} from "./periodes";

afterEach(() => fixerLangue(null));

describe("the days a view covers", () => {
  it.each<[Vue, string, string, string]>([
    ["jour", "2026-03-29", "2026-03-29", "2026-03-29"],
    ["semaine", "2026-03-29", "2026-03-23", "2026-03-29"],
    ["semaine", "2026-03-30", "2026-03-30", "2026-04-05"],
    ["semaine", "2026-01-01", "2025-12-29", "2026-01-04"],
    ["mois", "2026-03-15", "2026-02-23", "2026-04-05"],
    ["annee", "2026-10-25", "2026-01-01", "2026-12-31"],
  ])("the %s view of %s runs from %s to %s", (vue, curseur, du, au) =>
    expect(etendue(vue, curseur)).toEqual({ du, au }),
  );

  it.each<[Vue, string, 1 | -1, string]>([
    ["jour", "2026-03-29", 1, "2026-03-30"],
    ["semaine", "2026-10-25", -1, "2026-10-18"],
    ["mois", "2026-01-31", 1, "2026-02-28"],
    ["annee", "2024-02-29", 1, "2025-02-28"],
  ])("the %s view moves from %s by %i to %s", (vue, curseur, sens, attendu) =>
    expect(deplacer(vue, curseur, sens)).toBe(attendu),
  );
});

describe("the period's title", () => {
  it.each<[Vue, string, string]>([
    ["semaine", "2026-03-11", "mars 2026"],
    ["semaine", "2026-03-31", "mars – avr. 2026"],
    ["semaine", "2025-12-29", "décembre 2025 – janv. 2026"],
    ["mois", "2026-10-25", "octobre 2026"],
    ["jour", "2026-10-25", "25 octobre 2026"],
    ["annee", "2026-10-25", "2026"],
  ])("of the %s view of %s is « %s »", (vue, curseur, attendu) => {
    fixerLangue("fr");
    expect(titreDeLaPeriode(vue, curseur)).toBe(attendu);
  });

  it.each<[string, string]>([
    ["2025-12-31", "Semaine 1 · du 29 déc. au 4 janv."],
    ["2026-03-25", "Semaine 13 · du 23 mars au 29"],
  ])("of the week of %s reads « %s »", (curseur, attendu) => {
    fixerLangue("fr");
    expect(ligneDeLaSemaine(curseur)).toBe(attendu);
  });
});

describe("the view keys", () => {
  const touche = (key: string, autre: Partial<Parameters<typeof actionDeLaTouche>[0]> = {}) =>
    actionDeLaTouche({ key, metaKey: false, ctrlKey: false, altKey: false, enSaisie: false, ...autre });
  it.each<["fr" | "en", string, string | null]>([
    ["fr", "J", "jour"],
    ["fr", "s", "semaine"],
    ["fr", "a", "annee"],
    ["fr", "D", null],
    ["en", "D", "jour"],
    ["en", "w", "semaine"],
    ["en", "y", "annee"],
    ["en", "t", "aujourdhui"],
  ])("in %s, %s gives %s", (langue, key, attendu) => {
    fixerLangue(langue);
    expect(touche(key)).toBe(attendu);
  });

  it.each([{ metaKey: true }, { ctrlKey: true }, { altKey: true }, { enSaisie: true }])(
    "are ignored with %o",
    (autre) => {
      fixerLangue("fr");
      expect(touche("s", autre)).toBeNull();
    },
  );
});
