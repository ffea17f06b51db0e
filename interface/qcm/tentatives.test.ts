import { describe, expect, it } from "vitest";
import { aRefaire, pointsFaibles } from "./faiblesses";
import { lireReponse, lireSerie, lireTentative, type Reponse, type Tentative } from "./lignes";
import { questionsRatees } from "./ratees";

function tentative(valeurs: Partial<Tentative>): Tentative {
  return lireTentative({
    id: "t",
    updated_at: "",
    ...{
      series_id: valeurs.serieId ?? null,
      subject_id: valeurs.subjectId ?? null,
      chapter_id: valeurs.chapterId ?? null,
      correct_count: valeurs.justes ?? 0,
      question_count: valeurs.questions ?? 0,
    },
  });
}

function reponse(
  position: number,
  enonce: string,
  juste: boolean,
  motif = "VFF",
  questionId: string | null = null,
): Reponse {
  return lireReponse({
    id: `r${position}`,
    attempt_id: "t",
    question_id: questionId,
    position,
    prompt: enonce,
    options: [...motif].map((c, i) => ({ text: `o${i}`, correct: c === "V" })),
    selected: [],
    is_correct: juste,
  });
}

describe("what a replay asks again", () => {
  it("wrong and skipped answers in order, each prompt once, unusable ones left out", () => {
    const recente = [
      reponse(1, "B", false),
      reponse(0, "A", true),
      reponse(2, " C ", false, "VVF", "q-c"),
      reponse(3, "", false),
      reponse(4, "D", false, "V"),
      reponse(5, "E", false, "FFF"),
    ];
    const ancienne = [reponse(0, "C", false), reponse(1, "A", false), reponse(2, "F", false)];
    const rejouees = questionsRatees([recente, ancienne], (id) => (id === "q-c" ? true : undefined));
    expect(rejouees.map((q) => [q.enonce.trim(), q.format])).toEqual([
      ["B", "qcu"],
      ["C", "qrp"],
      ["A", "qcu"],
      ["F", "qcu"],
    ]);
  });
});

describe("weak spots and series to sit again", () => {
  it("per chapter and subject, lowest success first, copies without questions left out", () => {
    const faibles = pointsFaibles([
      tentative({ chapterId: "c1", subjectId: "m1", justes: 8, questions: 10 }),
      tentative({ chapterId: "c1", subjectId: "m1", justes: 1, questions: 10 }),
      tentative({ subjectId: "m2", justes: 3, questions: 4 }),
      tentative({ justes: 0, questions: 0 }),
      tentative({ justes: 1, questions: 5 }),
    ]);
    expect(faibles).toEqual([
      { chapterId: null, subjectId: null, posees: 5, justes: 1 },
      { chapterId: "c1", subjectId: "m1", posees: 20, justes: 9 },
      { chapterId: null, subjectId: "m2", posees: 4, justes: 3 },
    ]);
  });

  it.each([
    { justes: 49, questions: 100, refaire: true },
    { justes: 50, questions: 100, refaire: false },
    { justes: 0, questions: 0, refaire: true },
  ])("a last copy of $justes / $questions: à refaire $refaire", ({ justes, questions, refaire }) => {
    expect(aRefaire(tentative({ justes, questions }))).toBe(refaire);
  });
});

describe("rows with odd values", () => {
  it("read with their defaults", () => {
    expect(
      lireSerie({
        id: "s",
        updated_at: "",
        title: "  ",
        feedback: "souvent",
        timer_sec: "abc",
        bareme: null,
      }),
    ).toMatchObject({
      titre: "Sans titre",
      feedback: "end",
      timerSec: 0,
      bareme: null,
    });
    expect(
      lireTentative({ id: "t", updated_at: "", mode: "autre", created_at: "2026-01-01T00:00:00.000Z" }),
    ).toMatchObject({ mode: "serie", titre: "Sans titre", debutLe: "2026-01-01T00:00:00.000Z" });
  });
});
