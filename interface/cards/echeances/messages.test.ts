import { afterEach, describe, expect, it } from "vitest";
import { fixerLangue } from "../../src/lib/i18n/langue";
import { RESULTAT_NUL, type ResultatAvancee } from "./avancee";
import { dateCourte, etiquetteDEcheance, lignesDuResultat } from "./messages";

afterEach(() => fixerLangue(null));

const resultat = (champs: Partial<ResultatAvancee>): ResultatAvancee => ({ ...RESULTAT_NUL, ...champs });
// French typography puts a non-breaking space before ":".
const fr = (texte: string) => texte.replace(" :", "\u00a0:");

const AVANCEES = "6 cartes ramenées avant le 2 avr, étalées sur 3 jours.";
const NEUVES = fr(
  "Il reste 30 cartes jamais vues : il faudrait en entamer 3 par jour. Monte ta limite de nouvelles, ou recule la date.",
);
const REFUSEES =
  "4 cartes n'ont pas trouvé de place sans faire exploser tes journées. Recule la date, ou monte ta limite de révisions.";

describe("the popover's report", () => {
  it.each<[string, Partial<ResultatAvancee>, number | null, string[]]>([
    [
      "a plan that holds",
      { avancees: 6, joursRestants: 3, parJour: 2, neuves: 30, neuvesParJour: 3 },
      null,
      [AVANCEES],
    ],
    [
      "refused late cards only",
      { avancees: 6, refusees: 4, joursRestants: 3, parJour: 2, tenable: false },
      20,
      [AVANCEES, REFUSEES],
    ],
    [
      "never-studied cards above the limit: their number per day, not the moved cards'",
      { avancees: 6, joursRestants: 3, parJour: 2, neuves: 30, neuvesParJour: 3, tenable: false },
      2,
      [AVANCEES, NEUVES],
    ],
    [
      "never-studied cards within the limit, late cards refused: only the refusal",
      {
        avancees: 6,
        refusees: 4,
        joursRestants: 3,
        parJour: 2,
        neuves: 30,
        neuvesParJour: 3,
        tenable: false,
      },
      3,
      [AVANCEES, REFUSEES],
    ],
    [
      "both causes: both lines",
      {
        avancees: 6,
        refusees: 4,
        joursRestants: 3,
        parJour: 2,
        neuves: 30,
        neuvesParJour: 3,
        tenable: false,
      },
      1,
      [AVANCEES, NEUVES, REFUSEES],
    ],
    [
      "nothing moved, one never-studied card",
      { joursRestants: 10, neuves: 1, neuvesParJour: 1, tenable: false },
      0,
      [
        fr("Date posée : rien ne tombait après le 2 avr."),
        fr(
          "Il reste 1 carte jamais vue : il faudrait en entamer 1 par jour. Monte ta limite de nouvelles, ou recule la date.",
        ),
      ],
    ],
    [
      "one card over one day",
      { avancees: 1, joursRestants: 1, parJour: 1, refusees: 1, tenable: false },
      null,
      [
        "1 carte ramenée avant le 2 avr, étalée sur 1 jour.",
        "1 carte n'a pas trouvé de place sans faire exploser tes journées. Recule la date, ou monte ta limite de révisions.",
      ],
    ],
  ])("%s", (_, champs, limite, lignes) => {
    fixerLangue("fr");
    expect(lignesDuResultat(resultat(champs), "2026-04-02", limite, "fr-FR")).toEqual(lignes);
  });

  it("speaks English with the English locale's dates", () => {
    fixerLangue("en");
    expect(
      lignesDuResultat(
        resultat({ avancees: 6, refusees: 1, joursRestants: 3, parJour: 2, tenable: false }),
        "2026-04-02",
        20,
        "en-US",
      ),
    ).toEqual([
      "6 cards brought back before Apr 2, spread over 3 days.",
      "1 card found no room without overloading your days. Choose a later date, or raise your review limit.",
    ]);
  });
});

describe("dates of a deadline", () => {
  it.each([
    ["fr-FR", "2026-03-29", "29 mars"],
    ["fr-FR", "2026-02-01", "1 févr"],
    ["en-US", "2026-02-01", "Feb 1"],
    ["fr-FR", "illisible", "illisible"],
  ])("in %s, %s reads %s", (locale, date, attendue) => {
    expect(dateCourte(date, locale)).toBe(attendue);
  });

  it("tags the tile with day and month, two digits each", () => {
    fixerLangue("fr");
    expect(etiquetteDEcheance("2026-04-02")).toBe("pour le 02/04");
    fixerLangue("en");
    expect(etiquetteDEcheance("2026-04-02")).toBe("by 04/02");
  });
});
