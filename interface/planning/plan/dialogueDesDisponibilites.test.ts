import { afterEach, describe, expect, it } from "vitest";
import { fixerLangue } from "../../src/lib/i18n/langue";
import { etatDuDialogue, ligneDeCapacite } from "./dialogueDesDisponibilites";
import type { Disponibilites, Fenetre } from "./fenetres";

const f = (debut: number, fin: number, fermee = false): Fenetre => ({
  debut: debut * 60,
  fin: fin * 60,
  fermee,
});
const dispos = (regles: [number, Fenetre][], dates: [string, Fenetre][]): Disponibilites => ({
  parJourDeSemaine: new Map(regles),
  parDate: new Map(dates),
  declarees: regles.length + dates.length > 0,
});

afterEach(() => fixerLangue(null));

// Tuesday 31 March 2026.
describe("the availability dialog of a date", () => {
  it.each<[string, Disponibilites, Fenetre, boolean, string[]]>([
    [
      "nothing declared: 18:00–21:00",
      dispos([], []),
      f(18, 21),
      false,
      ["ce-jour", "tous-les", "pas-ce-jour"],
    ],
    [
      "a Tuesday rule: its times, and it can be forgotten",
      dispos([[2, f(14, 18)]], []),
      f(14, 18),
      false,
      ["ce-jour", "tous-les", "pas-ce-jour", "oublier-la-regle"],
    ],
    [
      "a closed exception: its times open, and « Comme d'habitude » instead of forgetting the rule",
      dispos([[2, f(14, 18)]], [["2026-03-31", f(18, 21, true)]]),
      f(18, 21),
      true,
      ["ce-jour", "tous-les", "pas-ce-jour", "comme-d-habitude"],
    ],
  ])("%s", (_cas, d, depart, exception, boutons) =>
    expect(etatDuDialogue(d, "2026-03-31")).toEqual({ depart, exception, boutons }),
  );

  it.each<[Fenetre, string, boolean]>([
    [f(18, 19.5), "≈ 1 séance de révision", true],
    [f(18, 18), "L'heure de fin doit être après le début.", false],
    [f(20, 18), "L'heure de fin doit être après le début.", false],
  ])("from %o says « %s »", (fenetre, texte, valide) => {
    fixerLangue("fr");
    expect(ligneDeCapacite(fenetre)).toEqual({ texte, valide });
  });
});
