import { afterEach, describe, expect, it } from "vitest";
import { fixerLangue } from "../../src/lib/i18n/langue";
import { caseCocheeParDefaut, gesteDExamen, indiceDeLaCaseExamen, type EvenementEnregistre } from "./examen";

afterEach(() => fixerLangue(null));

// 00:30 on Sunday 29 March in Paris, still on winter time.
const EXAMEN: EvenementEnregistre = {
  id: "e",
  is_exam: true,
  subject_id: "m",
  starts_at: "2026-03-28T23:30:00.000Z",
};

describe("saving an exam event", () => {
  it.each<[string, Partial<EvenementEnregistre>, boolean, boolean, ReturnType<typeof gesteDExamen>]>([
    ["ticked: the deadline on the exam's local day", {}, true, false, { kind: "poser", date: "2026-03-29" }],
    ["ticked again: set again (moved with the exam)", {}, true, true, { kind: "poser", date: "2026-03-29" }],
    ["unticked with a deadline: removed", {}, false, true, { kind: "retirer" }],
    ["unticked without a deadline: nothing", {}, false, false, null],
    ["no longer an exam: its deadline goes", { is_exam: false }, true, true, { kind: "retirer" }],
    ["an exam without subject: no deadline", { subject_id: null }, true, false, null],
    ["an exam without start: nothing changes", { starts_at: null }, true, true, null],
  ])("%s", (_, champs, cochee, existait, geste) => {
    expect(gesteDExamen({ ...EXAMEN, ...champs }, cochee, existait)).toEqual(geste);
  });

  it("ticks the box for a new event, or one with a deadline", () => {
    const echeances = [
      { id: "1", portee: "examen" as const, cibleId: "e", date: "2026-03-29" },
      { id: "2", portee: "deck" as const, cibleId: "f", date: "2026-03-29" },
    ];
    expect(caseCocheeParDefaut(null, [])).toBe(true);
    expect(caseCocheeParDefaut("e", echeances)).toBe(true);
    expect(caseCocheeParDefaut("f", echeances)).toBe(false);
  });
});

describe("the box's hint", () => {
  it.each([
    [0, "Aucun paquet dans cette matière pour l'instant. Ceux que tu y créeras suivront."],
    [
      1,
      "Les cartes de 1 paquet qui reviendraient après le 2 avr sont ramenées avant, étalées sur les jours qui restent.",
    ],
    [
      3,
      "Les cartes de 3 paquets qui reviendraient après le 2 avr sont ramenées avant, étalées sur les jours qui restent.",
    ],
  ])("for %i decks", (n, texte) => {
    fixerLangue("fr");
    expect(indiceDeLaCaseExamen(n, "2026-04-02", "fr-FR")).toBe(texte);
  });

  it("in English", () => {
    fixerLangue("en");
    expect(indiceDeLaCaseExamen(2, "2026-04-02", "en-US")).toBe(
      "Cards of 2 decks that would come back after Apr 2 are brought back before it, spread over the days left.",
    );
  });
});
