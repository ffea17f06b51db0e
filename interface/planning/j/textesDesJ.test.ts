import { afterEach, describe, expect, it } from "vitest";
import { fixerLangue } from "../../src/lib/i18n/langue";
import { etatDesJ, type PassageJ } from "./etatDesJ";
import { apercuDuSuivi, ligneDuPoly, prochaineEtape, quandPrevu } from "./textesDesJ";

const CLASSIQUE = [0, 1, 3, 7, 15, 30];
const passes = (...jours: string[]): PassageJ[] =>
  jours.map((jour, i) => ({ rang: i + 1, jour, ressenti: null }));
const sixPasses = passes("2026-01-01", "2026-01-02", "2026-01-04", "2026-01-08", "2026-01-16", "2026-01-31");

afterEach(() => fixerLangue(null));

// French typography puts a narrow space before « : »; compare with plain spaces.
const plat = (texte: string) => texte.replace(/[\u00a0\u202f]/g, " ");

describe("the J status line of a document", () => {
  it.each<[string, PassageJ[], string, string]>([
    ["not started", [], "2026-03-01", "Méthode des J : le J0 sera ton premier rond"],
    ["J1 tomorrow", passes("2026-03-01"), "2026-03-01", "Méthode des J : J1 lun 2 mars"],
    ["J1 today", passes("2026-03-01"), "2026-03-02", "Méthode des J : J1 aujourd'hui"],
    ["J1 three days late", passes("2026-03-01"), "2026-03-05", "Méthode des J : J1 en retard de 3 j"],
    ["finished", sixPasses, "2026-02-10", "Méthode des J : séquence terminée"],
  ])("%s", (_cas, donnees, aujourdhui, attendu) => {
    fixerLangue("fr");
    expect(plat(ligneDuPoly(etatDesJ(CLASSIQUE, donnees, aujourdhui)))).toBe(attendu);
  });

  it("gives the day in English", () => {
    fixerLangue("en");
    expect(ligneDuPoly(etatDesJ(CLASSIQUE, passes("2026-03-01"), "2026-03-01"))).toBe(
      "J method: J1 Mon, Mar 2",
    );
  });
});

describe("the next step of a followed course", () => {
  it.each<[string, PassageJ[], string, string]>([
    ["not started", [], "2026-03-01", "à commencer"],
    ["late", passes("2026-03-01"), "2026-03-04", "J1 · 2 j de retard"],
    ["today", passes("2026-03-01"), "2026-03-02", "J1 · aujourd'hui"],
    ["coming", passes("2026-03-01", "2026-03-02"), "2026-03-02", "J3 · 4 mars"],
    ["finished", sixPasses, "2026-02-10", "terminé"],
  ])("%s", (_cas, donnees, aujourdhui, attendu) => {
    fixerLangue("fr");
    expect(prochaineEtape(etatDesJ(CLASSIQUE, donnees, aujourdhui))).toBe(attendu);
  });
});

describe("when a J is planned", () => {
  it.each<[string, string]>([
    ["2026-03-29", "aujourd'hui"],
    ["2026-03-30", "demain"],
    ["2026-04-01", "dans 3 jours"],
    ["2026-03-28", "1 jour de retard"],
    ["2026-03-26", "3 jours de retard"],
  ])("%s from 29 March is « %s »", (jour, attendu) => {
    fixerLangue("fr");
    expect(quandPrevu(jour, "2026-03-29")).toBe(attendu);
  });
});

describe("the preview of a course about to be followed", () => {
  it.each<[string, string, string[], string[]]>([
    [
      "learnt today: the next three steps",
      "2026-03-29",
      [],
      ["J1 2026-03-30", "J3 2026-04-01", "J7 2026-04-05"],
    ],
    [
      "learnt 5 days ago: J1 and J3 gone by, two next",
      "2026-03-24",
      ["J1", "J3"],
      ["J7 2026-03-31", "J15 2026-04-08"],
    ],
  ])("%s", (_cas, appris, retard, aVenir) => {
    const apercu = apercuDuSuivi(CLASSIQUE, appris, "2026-03-29");
    expect(apercu.enRetard).toEqual(retard);
    expect(apercu.aVenir.map((a) => `${a.nom} ${a.jour}`)).toEqual(aVenir);
  });
});
