import { afterEach, describe, expect, it } from "vitest";
import { fixerLangue } from "../../src/lib/i18n/langue";
import { capacite, etiquetteDeFenetre, fenetreDuJour, seancesPossibles, type Fenetre } from "./fenetres";

const f = (debut: string, fin: string, fermee = false): Fenetre => {
  const minutes = (h: string) => {
    const [hh, mm] = h.split(":").map(Number);
    return hh! * 60 + (mm ?? 0);
  };
  return { debut: minutes(debut), fin: minutes(fin), fermee };
};

afterEach(() => fixerLangue(null));

describe("an availability window", () => {
  it.each<[string, Fenetre, number, string, string]>([
    ["an evening and a half", f("18:00", "19:30"), 1, "≈ 1 séance de révision", "18-19:30h"],
    ["an afternoon", f("14:00", "18:00"), 3, "≈ 3 séances de révision", "14-18h"],
    ["just under four hours", f("14:15", "18:14"), 2, "≈ 2 séances de révision", "14:15-18:14h"],
    ["two hours", f("18:00", "20:00"), 2, "≈ 2 séances de révision", "18-20h"],
    ["an end before the start", f("20:00", "18:00"), 0, "≈ 0 séance de révision", "20-18h"],
    ["a barred day", f("18:00", "21:00", true), 0, "≈ 0 séance de révision", "barré"],
  ])("%s", (_cas, fenetre, seances, texteCapacite, etiquette) => {
    fixerLangue("fr");
    expect(seancesPossibles(fenetre)).toBe(seances);
    expect(capacite(fenetre)).toBe(texteCapacite);
    expect(etiquetteDeFenetre(fenetre)).toBe(etiquette);
  });

  it("is said in English", () => {
    fixerLangue("en");
    expect(capacite(f("18:00", "19:30"))).toBe("≈ 1 revision session");
    expect(etiquetteDeFenetre(f("18:00", "21:00", true))).toBe("barred");
  });
});

describe("the window of a date", () => {
  const mardis = new Map([[2, f("18:00", "21:00")]]);
  it.each<[string, Map<string, Fenetre>, string | null]>([
    ["a Tuesday follows the Tuesday rule", new Map(), "18-21h"],
    [
      "a closed exception on that Tuesday wins",
      new Map([["2026-03-31", f("18:00", "21:00", true)]]),
      "barré",
    ],
    ["an exception on another day leaves it", new Map([["2026-04-01", f("18:00", "21:00", true)]]), "18-21h"],
  ])("%s", (_cas, parDate, attendu) => {
    fixerLangue("fr");
    const trouve = fenetreDuJour({ parJourDeSemaine: mardis, parDate, declarees: true }, "2026-03-31");
    expect(trouve && etiquetteDeFenetre(trouve.fenetre)).toBe(attendu);
  });

  it("is none on a day without rule", () =>
    expect(
      fenetreDuJour({ parJourDeSemaine: new Map(), parDate: new Map(), declarees: false }, "2026-03-31"),
    ).toBeNull());
});
