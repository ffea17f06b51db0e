import { describe, expect, it } from "vitest";
import { scheduleChain, type ChaineDeRappels } from "./chain";
import { d0, dSuivante, intervalle, rappel, s0, sCourt, sRappel } from "../essais/fsrsReference";

// The chain worked out from the FSRS-5 formulas alone: "Bien" at every due
// time, no fuzz; the first rating is a 10-minute learning step.
function chaineDeReference(r: number, k: number): ChaineDeRappels {
  const dixMinutes = 10 / 1440;
  let s = sCourt(s0(3), 3);
  let d = dSuivante(d0(3), 3);
  let ivl = intervalle(s, r);
  let quand = dixMinutes; // days since the start of the second rating
  let rappelsParAn = 1;
  const paliers: { jours: number; cumul: number }[] = [];
  let suivant: number | null = null;
  for (;;) {
    const cumul = Math.round(quand + ivl);
    if (suivant === null) {
      if (paliers.length < k && cumul <= 366) paliers.push({ jours: ivl, cumul });
      else suivant = ivl;
    }
    if (quand > 365 && suivant !== null) break;
    quand += ivl;
    if (quand <= 365) rappelsParAn++;
    const rr = rappel(ivl, s);
    const dur = Math.min(intervalle(sRappel(d, s, rr, 2), r), intervalle(sRappel(d, s, rr, 3), r));
    const sBien = sRappel(d, s, rr, 3);
    ivl = Math.max(intervalle(sBien, r), dur + 1);
    s = sBien;
    d = dSuivante(d, 3);
  }
  return { paliers, suivant, rappelsParAn };
}

describe("scheduleChain", () => {
  it("at 0.90: steps at 4, 18, 62 and 187 days, then 328, five reminders a year", () => {
    expect(scheduleChain(0.9, 5)).toEqual({
      paliers: [
        { jours: 4, cumul: 4 },
        { jours: 14, cumul: 18 },
        { jours: 44, cumul: 62 },
        { jours: 125, cumul: 187 },
      ],
      suivant: 328,
      rappelsParAn: 5,
    });
  });

  it.each([
    [0.8, 5],
    [0.85, 5],
    [0.95, 5],
    [0.9, 2],
    [0.97, 3],
  ])("at %f with %i steps agrees with the formulas", (r, k) => {
    const attendu = chaineDeReference(r, k);
    expect(attendu.paliers.length).toBeGreaterThan(0);
    expect(scheduleChain(r, k)).toEqual(attendu);
  });
});
