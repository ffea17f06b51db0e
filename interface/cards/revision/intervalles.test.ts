import { describe, expect, it } from "vitest";
import { fixerLangue } from "../../src/lib/i18n/langue";
import { texteIntervalle } from "./intervalles";

const MIN = 60_000;
const H = 60 * MIN;
const J = 24 * H;

describe("interval text", () => {
  it.each([
    [0, "1 min"],
    [20_000, "1 min"],
    [10 * MIN, "10 min"],
    [59 * MIN + 29_000, "59 min"],
    [59 * MIN + 31_000, "1 h"],
    [90 * MIN, "2 h"],
    [23 * H + 29 * MIN, "23 h"],
    [23 * H + 31 * MIN, "1 j"],
    [4 * J, "4 j"],
    [29 * J + 11 * H, "29 j"],
    [29 * J + 13 * H, "1 mois"],
    [44 * J, "1 mois"],
    [45 * J, "2 mois"],
    [344 * J, "11 mois"],
    [345 * J, "0,9 an"],
    [438 * J, "1,2 an"],
  ])("%d ms reads %s", (ms, attendu) => {
    fixerLangue("fr");
    expect(texteIntervalle(0, ms, "fr-FR")).toBe(attendu);
  });

  it("reads in English with the English decimal sign", () => {
    fixerLangue("en");
    try {
      expect(texteIntervalle(0, 4 * J, "en-GB")).toBe("4 d");
      expect(texteIntervalle(0, 438 * J, "en-GB")).toBe("1.2 yr");
    } finally {
      fixerLangue(null);
    }
  });
});
