import { afterEach, describe, expect, it } from "vitest";
import { fixerLangue } from "../src/lib/i18n/langue";
import { texteDeLigne } from "./notes/champsEditeur";
import { duree, phraseDeCharge, phraseDeReport } from "./reglagesEtude";

describe("the phrases in English", () => {
  afterEach(() => fixerLangue(null));

  it.each<[string, () => string, string, string]>([
    ["a short duration", () => duree(12), "12 j", "12 d"],
    ["months", () => duree(90), "3 mois", "3 mo"],
    [
      "one postponed card",
      () => phraseDeReport(1, 1, false),
      "1 carte reportée de 1 jour.",
      "1 card postponed by 1 day.",
    ],
    [
      "none to spread",
      () => phraseDeReport(0, 3, true),
      "Aucun retard à étaler ici.",
      "No backlog to spread here.",
    ],
    [
      "the load for one new card",
      () => phraseDeCharge(1, 5).texte,
      "5 révisions par jour une fois le rythme installé, pour 1 nouvelle par jour.",
      "5 reviews a day once the rhythm is settled, for 1 new card a day.",
    ],
    [
      "zero new cards (singular in French only)",
      () => phraseDeCharge(0, 5).texte,
      "0 révisions par jour une fois le rythme installé, pour 0 nouvelle par jour.",
      "0 reviews a day once the rhythm is settled, for 0 new cards a day.",
    ],
    [
      "an occlusion row",
      () => texteDeLigne("image_occlusion", { occlusions: [{}, {}] }),
      "Schéma — 2 zones",
      "Diagram — 2 areas",
    ],
  ])("%s", (_cas, phrase, francais, anglais) => {
    fixerLangue("fr");
    expect(phrase()).toBe(francais);
    fixerLangue("en");
    expect(phrase()).toBe(anglais);
  });
});
