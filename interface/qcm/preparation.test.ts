import { afterEach, beforeEach, describe, expect, it } from "vitest";
import { fixerLangue } from "../src/lib/i18n/langue";
import { BAREME_CLASSIQUE, BAREME_EDN } from "./bareme";
import type { Question, Serie } from "./lignes";
import { preparerRejeu, preparerSerie, rejeuDesRatees } from "./preparation";

beforeEach(() => fixerLangue("fr"));
afterEach(() => fixerLangue(null));

const serie = (valeurs: Partial<Serie>): Serie => ({
  id: "s",
  titre: "Annales",
  subjectId: "m",
  chapterId: "c",
  bareme: null,
  feedback: "immediate",
  timerSec: 1200,
  position: 0,
  creeLe: null,
  ...valeurs,
});

const question = (position: number, enonce: string, justes: number, qrp = false): Question => ({
  id: `q${position}`,
  serieId: "s",
  enonce,
  options: ["a", "b", "c"].map((text, i) => ({ text, correct: i < justes })),
  explication: "",
  qrp,
  position,
});

describe("what a sitting starts from", () => {
  it("a series: its ready questions in order, its settings, the classic default without scale", () => {
    const p = preparerSerie(serie({}), [
      question(2, "C", 2, true),
      question(0, "A", 1),
      question(1, "", 1),
      question(3, "D", 0),
    ]);
    expect(p.questions.map((q) => [q.enonce, q.format])).toEqual([
      ["A", "qcu"],
      ["C", "qrp"],
    ]);
    expect(p.reglages).toEqual({ bareme: BAREME_CLASSIQUE, feedback: "immediate", timerSec: 1200 });
    expect(p.tete).toEqual({ serieId: "s", subjectId: "m", chapterId: "c", mode: "serie", titre: "Annales" });
  });

  it("« Refaire mes ratées » of a sitting: wrong and skipped questions, feedback at the end, no timer, the EDN preset kept", () => {
    const depart = preparerSerie(serie({ bareme: BAREME_EDN }), [
      question(0, "A", 1),
      question(1, "B", 2),
      question(2, "C", 1),
    ]);
    const rejeu = rejeuDesRatees(depart.tete, depart.reglages.bareme, depart.questions, [
      { correct: true },
      { correct: false },
      { correct: false },
    ]);
    expect(rejeu).toMatchObject({ titre: "Rattrapage — Annales", subjectId: "m", chapterId: "c", edn: true });
    const p = preparerRejeu(rejeu);
    expect(p.questions.map((q) => q.enonce)).toEqual(["B", "C"]);
    expect(p.reglages).toEqual({ bareme: BAREME_EDN, feedback: "end", timerSec: 0 });
    expect(p.tete).toMatchObject({ serieId: null, mode: "tirage", titre: "Rattrapage — Annales" });
  });
});
