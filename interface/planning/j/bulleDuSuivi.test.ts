import { afterEach, describe, expect, it } from "vitest";
import { fixerLangue } from "../../src/lib/i18n/langue";
import { actionDeLaBulle, menuDesSequences } from "./bulleDuSuivi";
import { etatDesJ, type PassageJ } from "./etatDesJ";
import type { SuiviCalcule } from "./suivisCalcules";

const CLASSIQUE = [0, 1, 3, 7, 15, 30];
const passes = (...jours: string[]): PassageJ[] =>
  jours.map((jour, i) => ({ rang: i + 1, jour, ressenti: null }));

function suivi(
  donnees: PassageJ[],
  aujourdhui: string,
  examen: string | null = null,
  sequence = CLASSIQUE,
  propre = false,
): SuiviCalcule {
  return {
    id: "s",
    cible: "chapitre",
    cibleId: "ch",
    nom: "Cardiologie",
    sousTitre: "",
    subjectId: null,
    chapterId: "ch",
    couleur: null,
    sequence,
    sequencePropre: propre,
    passages: donnees,
    examen,
    etat: etatDesJ(sequence, donnees, aujourdhui, examen),
    introuvable: false,
  };
}

const plat = (v: unknown) => JSON.parse(JSON.stringify(v).replace(/[\u00a0\u202f]/g, " "));

afterEach(() => fixerLangue(null));

describe("the bubble of a followed course", () => {
  it.each<[string, SuiviCalcule, string, object]>([
    [
      "not started",
      suivi([], "2026-03-01"),
      "2026-03-01",
      { genre: "commencer", texte: "Pas encore commencé", bouton: "Appris aujourd'hui" },
    ],
    [
      "due today",
      suivi(passes("2026-03-01"), "2026-03-02"),
      "2026-03-02",
      { genre: "ressenti", texte: "J1 · aujourd'hui", question: "Comment ça s'est passé ?" },
    ],
    [
      "late",
      suivi(passes("2026-03-01"), "2026-03-05"),
      "2026-03-05",
      { genre: "ressenti", texte: "J1 · 3 jours de retard" },
    ],
    [
      "on the eve of an exam",
      suivi(passes("2026-03-01", "2026-03-02"), "2026-03-03", "2026-03-04"),
      "2026-03-03",
      { genre: "ressenti", texte: "J3 · aujourd'hui · veille d'examen" },
    ],
    [
      "coming",
      suivi(passes("2026-03-01"), "2026-03-01"),
      "2026-03-01",
      { genre: "plus-tard", texte: "Prochain : J1, demain", bouton: "Faire J1 aujourd'hui" },
    ],
    [
      "finished",
      suivi(
        passes("2026-01-01", "2026-01-02", "2026-01-04", "2026-01-08", "2026-01-16", "2026-01-31"),
        "2026-02-10",
      ),
      "2026-02-10",
      { genre: "termine", texte: "Séquence terminée", bouton: "Un passage de plus" },
    ],
  ])("%s", (_cas, s, aujourdhui, attendu) => {
    fixerLangue("fr");
    expect(plat(actionDeLaBulle(s, aujourdhui))).toMatchObject(attendu);
  });

  it("says « Ensuite » after a done J was clicked", () => {
    fixerLangue("fr");
    expect(plat(actionDeLaBulle(suivi(passes("2026-03-01"), "2026-03-01"), "2026-03-01", true)).texte).toBe(
      "Ensuite J1, demain",
    );
  });

  it("offers the default sequence and the presets, ticking the course's own", () => {
    fixerLangue("fr");
    const menu = menuDesSequences(suivi([], "2026-03-01", null, [0, 1, 7, 30], true), CLASSIQUE);
    expect(menu.map((c) => `${c.choisi ? "✓ " : ""}${c.libelle}`)).toEqual([
      "Comme les autres (J0 J1 J3 J7 J15 J30)",
      "Classique (J0 J1 J3 J7 J15 J30)",
      "Serrée (J0 J1 J2 J4 J7 J14 J21 J30)",
      "Longue (J0 J1 J3 J7 J15 J30 J60 J90)",
      "✓ Légère (J0 J1 J7 J30)",
      "Espacée (J0 J4 J18 J62 J187)",
    ]);
  });
});
