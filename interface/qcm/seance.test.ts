import { describe, expect, it } from "vitest";
import { lignesDeCopie } from "./archivage";
import { BAREME_CLASSIQUE, BAREME_EDN } from "./bareme";
import { formatDe, type OptionQcm } from "./options";
import {
  cocher,
  commencer,
  passer,
  seanceDepuisTexte,
  seanceEnTexte,
  suivante,
  tempsRestant,
  terminer,
  tic,
  valider,
  type EtatDeSeance,
  type QuestionDeSeance,
} from "./seance";

const T0 = Date.parse("2026-03-29T00:30:00.000Z");

function question(motif: string, qrp = false): QuestionDeSeance {
  const options: OptionQcm[] = [...motif].map((c, i) => ({ text: `o${i}`, correct: c === "V" }));
  return {
    questionId: `q-${motif}`,
    noteId: null,
    enonce: `énoncé ${motif}`,
    options,
    explication: "",
    format: formatDe(options, qrp),
  };
}

const dix = Array.from({ length: 10 }, () => question("VFFF"));

function suite(etat: EtatDeSeance, ...coups: ((e: EtatDeSeance) => EtatDeSeance)[]): EtatDeSeance {
  return coups.reduce((e, coup) => coup(e), etat);
}

describe("ticking", () => {
  it.each([
    { cas: "qcu takes the option alone", q: question("FVFF"), coups: [2, 1], cochees: [1] },
    { cas: "qrm keeps the tick order", q: question("VVFF"), coups: [3, 0, 2], cochees: [3, 0, 2] },
    {
      cas: "qrm untick keeps the others' order",
      q: question("VVFF"),
      coups: [3, 0, 2, 0, 1],
      cochees: [3, 2, 1],
    },
    {
      cas: "qrp stops at the number of right options",
      q: question("VVFF", true),
      coups: [3, 0, 2],
      cochees: [3, 0],
    },
    { cas: "an option that does not exist", q: question("VVFF"), coups: [7, -1], cochees: [] },
  ])("$cas", ({ q, coups, cochees }) => {
    const etat = coups.reduce(
      (e, i) => cocher(e, i),
      commencer([q], { bareme: BAREME_CLASSIQUE, feedback: "end", timerSec: 0 }, T0),
    );
    expect(etat.cochees).toEqual(cochees);
  });

  it("nothing changes while a correction is shown", () => {
    let etat = commencer(
      [question("VVFF"), question("VFFF")],
      { bareme: BAREME_EDN, feedback: "immediate", timerSec: 0 },
      T0,
    );
    etat = valider(cocher(etat, 0), T0 + 4000);
    expect(etat.correctionVisible).toBe(true);
    expect(cocher(etat, 1)).toBe(etat);
    expect(valider(etat, T0 + 5000)).toBe(etat);
    etat = suivante(etat, T0 + 6000);
    expect(etat).toMatchObject({ index: 1, correctionVisible: false, cochees: [] });
    expect(etat.reponses).toEqual([{ cochees: [0], correct: false, delta: 0.5, dureeMs: 4000 }]);
  });
});

describe("the run of a sitting", () => {
  it("validating needs a tick; skipping records an empty answer; the last answer ends it", () => {
    let etat = commencer(
      [question("VFF"), question("FVF"), question("FFV")],
      { bareme: BAREME_CLASSIQUE, feedback: "end", timerSec: 0 },
      T0,
    );
    expect(valider(etat, T0 + 1000)).toBe(etat);
    etat = suite(
      etat,
      (e) => cocher(e, 0),
      (e) => valider(e, T0 + 1000),
      (e) => passer(e, T0 + 3000),
      (e) => cocher(e, 0),
      (e) => valider(e, T0 + 6000),
    );
    expect(etat.fin).toBe("derniere");
    expect(etat.reponses.map((r) => [r.cochees, r.correct, r.delta, r.dureeMs])).toEqual([
      [[0], true, 1, 1000],
      [[], false, 0, 2000],
      [[0], false, -0.25, 3000],
    ]);
  });

  it("the timer ends a sitting after 3 of 10 questions: out of 3 × correct, the question on screen not reached", () => {
    let etat = commencer(
      dix,
      { bareme: { ...BAREME_CLASSIQUE, correct: 2 }, feedback: "end", timerSec: 60 },
      T0,
    );
    for (let i = 0; i < 3; i++) etat = valider(cocher(etat, 0), T0 + (i + 1) * 10_000);
    etat = cocher(etat, 0);
    expect(tempsRestant(etat, T0 + 59_999)).toBe(1);
    expect(tic(etat, T0 + 59_999)).toBe(etat);
    etat = tic(etat, T0 + 61_500);
    expect(etat).toMatchObject({ fin: "minuteur", finA: T0 + 60_000 });
    expect(tempsRestant(etat, T0 + 90_000)).toBe(0);
    const { tentative, reponses } = lignesDeCopie(
      etat,
      { serieId: "s", subjectId: null, chapterId: null, mode: "serie", titre: "Annales" },
      T0 + 61_500,
    );
    expect(tentative).toMatchObject({
      score: 6,
      max_score: 6,
      correct_count: 3,
      question_count: 3,
      duration_ms: 61_500,
    });
    expect(reponses).toHaveLength(3);
  });

  it("ending by hand keeps the answers given so far", () => {
    let etat = commencer(dix, { bareme: BAREME_CLASSIQUE, feedback: "end", timerSec: 0 }, T0);
    etat = terminer(passer(etat, T0 + 500), T0 + 1000);
    expect(etat).toMatchObject({ fin: "terminee", index: 1 });
    expect(tempsRestant(etat, T0 + 1000)).toBeNull();
    expect(
      lignesDeCopie(
        etat,
        { serieId: null, subjectId: "m", chapterId: null, mode: "tirage", titre: "x" },
        T0 + 1000,
      ).tentative,
    ).toMatchObject({ max_score: 1, question_count: 1, score: 0 });
  });
});

describe("a sitting written away and read back", () => {
  it("keeps the ticks in their order and the answers given", () => {
    let etat = commencer(
      [question("VVFFF", true), question("VVFFF")],
      { bareme: BAREME_EDN, feedback: "end", timerSec: 600 },
      T0,
    );
    etat = valider(cocher(cocher(etat, 3), 0), T0 + 2000);
    etat = cocher(cocher(cocher(etat, 4), 1), 0);
    const relue = seanceDepuisTexte(seanceEnTexte(etat));
    expect(relue).toEqual(etat);
    expect(relue?.cochees).toEqual([4, 1, 0]);
    expect(relue?.reponses[0]).toMatchObject({ cochees: [3, 0], delta: 0.5 });
  });

  it.each([
    { cas: "nothing", texte: null },
    { cas: "not JSON", texte: "{" },
    { cas: "another version", texte: JSON.stringify({ v: 2, questions: [] }) },
    {
      cas: "ticks that are not indexes",
      texte: JSON.stringify({
        v: 1,
        questions: [],
        cochees: ["a"],
        index: 0,
        timerSec: 0,
        debut: 0,
        montreeA: 0,
      }),
    },
    {
      cas: "an index past the questions",
      texte: JSON.stringify({
        v: 1,
        questions: [],
        cochees: [],
        index: 3,
        timerSec: 0,
        debut: 0,
        montreeA: 0,
      }),
    },
  ])("a damaged text gives no sitting: $cas", ({ texte }) => {
    expect(seanceDepuisTexte(texte)).toBeNull();
  });
});
