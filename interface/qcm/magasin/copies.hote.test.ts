// Copies through the real store against the real host: a sitting's ticks
// kept in the order ticked, in the vault's SQLite file and across a reload
// of the sitting; replays and weak spots read back from the store.
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { sqlite3 } from "../../essais/hoteEssai";
import { hoteDuFichier, nouveauCoffre } from "../../essais/coffreEssai";
import { flushLocalWrites } from "../../store/localDB";
import { removeRow } from "../../store/ecriture";
import { BAREME_EDN } from "../bareme";
import { formatDe } from "../options";
import { cocher, commencer, passer, valider, type QuestionDeSeance } from "../seance";
import {
  deleteAttempt,
  keepSitting,
  listAnswers,
  listAttempts,
  missedQuestions,
  saveAttempt,
  sittingInProgress,
  weakSpots,
} from "./copies";
import { addQuestion, createSeries, listQuestions, updateQuestion } from "./series";

const hote = hoteDuFichier();
let base: string;
const T0 = Date.parse("2026-10-25T00:30:00.000Z");

beforeEach(async () => {
  vi.useFakeTimers({ toFake: ["Date"] });
  vi.setSystemTime(new Date(T0));
  ({ base } = await nouveauCoffre(hote()));
});
afterEach(async () => {
  await flushLocalWrites();
  vi.useRealTimers();
});

const option = (text: string, correct = false) => ({ text, correct });

async function serieDeTrois() {
  const serie = await createSeries("Annales", { bareme: BAREME_EDN });
  const enonces: [string, boolean[], boolean][] = [
    ["Deux bonnes, annoncées", [true, true, false, false], true],
    ["Une seule", [false, true, false], false],
    ["Plusieurs", [true, true, false, false, false], false],
  ];
  for (const [enonce, justes, qrp] of enonces) {
    const q = await addQuestion(serie.id, { enonce });
    await updateQuestion(q.id, { options: justes.map((j, i) => option(`${enonce} ${i}`, j)), qrp });
  }
  const questions: QuestionDeSeance[] = listQuestions(serie.id).map((q) => ({
    questionId: q.id,
    noteId: null,
    enonce: q.enonce,
    options: q.options,
    explication: q.explication,
    format: formatDe(q.options, q.qrp),
  }));
  return { serie, questions };
}

describe("copies against the host", () => {
  it("keeps ticks in their order through a reload of the sitting and in the saved copy", async () => {
    const { serie, questions } = await serieDeTrois();
    let etat = commencer(questions, { bareme: BAREME_EDN, feedback: "end", timerSec: 0 }, T0);
    etat = valider(cocher(cocher(etat, 2), 0), T0 + 3000);
    etat = cocher(etat, 1);
    keepSitting(serie.id, etat);
    expect(sittingInProgress("une-autre")).toBeNull();
    let repris = sittingInProgress(serie.id)!;
    expect(repris.reponses[0]?.cochees).toEqual([2, 0]);
    expect(repris.index).toBe(1);
    repris = passer(repris, T0 + 5000);
    repris = valider(cocher(cocher(cocher(repris, 4), 0), 2), T0 + 9000);
    keepSitting(serie.id, repris);
    expect(sittingInProgress(serie.id)).toBeNull();

    vi.setSystemTime(new Date(T0 + 9000));
    const id = await saveAttempt(
      repris,
      { serieId: serie.id, subjectId: "m", chapterId: "c", mode: "serie", titre: serie.titre },
      T0 + 9000,
    );
    await flushLocalWrites();
    expect(
      sqlite3(
        base,
        `SELECT position, selected, is_correct, points FROM qcm_answers WHERE attempt_id = '${id}' ORDER BY position`,
      ),
    ).toEqual([
      { position: 0, selected: "[2,0]", is_correct: 0, points: 0.5 },
      { position: 1, selected: "[]", is_correct: 0, points: 0 },
      { position: 2, selected: "[4,0,2]", is_correct: 0, points: 0 },
    ]);
    expect(
      sqlite3(
        base,
        `SELECT score, max_score, correct_count, question_count, duration_ms, mode FROM qcm_attempts WHERE id = '${id}'`,
      ),
    ).toEqual([
      { score: 0.5, max_score: 3, correct_count: 0, question_count: 3, duration_ms: 9000, mode: "serie" },
    ]);
    expect(listAnswers(id).map((r) => r.choisies)).toEqual([[2, 0], [], [4, 0, 2]]);
  });

  it("replays the missed questions of a copy and of a series, and forgets a copy", async () => {
    const { serie, questions } = await serieDeTrois();
    const premiere = commencer(questions, { bareme: BAREME_EDN, feedback: "end", timerSec: 0 }, T0);
    const finie = valider(
      cocher(cocher(passer(valider(cocher(cocher(premiere, 0), 1), T0 + 1), T0 + 2), 0), 2),
      T0 + 3,
    );
    const tete = {
      serieId: serie.id,
      subjectId: "m",
      chapterId: null,
      mode: "serie" as const,
      titre: "Annales",
    };
    const id = await saveAttempt(finie, tete, T0 + 10);
    expect(missedQuestions({ tentativeId: id }).map((q) => [q.enonce, q.format])).toEqual([
      ["Une seule", "qcu"],
      ["Plusieurs", "qrm"],
    ]);
    // The copy keeps its questions when the series loses one.
    await removeRow("qcm_questions", questions[1]!.questionId!);
    expect(missedQuestions({ serieId: serie.id }).map((q) => q.enonce)).toEqual(["Une seule", "Plusieurs"]);
    expect(weakSpots()).toEqual([{ chapterId: null, subjectId: "m", posees: 3, justes: 1 }]);
    expect(listAttempts({ serieId: serie.id })).toHaveLength(1);
    expect(listAttempts({ serieId: null })).toHaveLength(0);

    await deleteAttempt(id);
    await flushLocalWrites();
    expect(listAttempts()).toEqual([]);
    expect(
      sqlite3(
        base,
        `SELECT count(*) AS n FROM qcm_answers WHERE attempt_id = '${id}' AND deleted_at IS NULL`,
      ),
    ).toEqual([{ n: 0 }]);
  });
});
