// Series and questions through the real store against the real host
// (`orbilane --serve`), read back from the vault's SQLite file.
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { sqlite3 } from "../../essais/hoteEssai";
import { hoteDuFichier, nouveauCoffre } from "../../essais/coffreEssai";
import { flushLocalWrites } from "../../store/localDB";
import { BAREME_EDN } from "../bareme";
import {
  addQuestion,
  countsPerSeries,
  createSeries,
  deleteSeries,
  duplicateQuestion,
  duplicateSeries,
  listQuestions,
  listSeries,
  reorderQuestions,
  updateQuestion,
  updateSeries,
} from "./series";

const hote = hoteDuFichier();
let base: string;

beforeEach(async () => {
  vi.useFakeTimers({ toFake: ["Date"] });
  vi.setSystemTime(new Date("2026-10-25T00:30:00.000Z"));
  ({ base } = await nouveauCoffre(hote()));
});
afterEach(async () => {
  await flushLocalWrites();
  vi.useRealTimers();
});

const enBase = (sql: string) => sqlite3(base, sql);

describe("series against the host", () => {
  it("creates series with their rules and lists them by position then title", async () => {
    const a = await createSeries("  Annales 2024  ", {
      timerSec: 89.6,
      feedback: "immediate",
      bareme: BAREME_EDN,
    });
    const b = await createSeries("", { timerSec: -5 });
    const c = await createSeries("x".repeat(250));
    expect([a.position, b.position, c.position]).toEqual([0, 1, 2]);
    await updateSeries(c.id, { position: 0, titre: "Biochimie" });
    await updateSeries(a.id, { position: 0 });
    expect(listSeries().map((s) => s.titre)).toEqual(["Annales 2024", "Biochimie", "Sans titre"]);
    await flushLocalWrites();
    const lignes = enBase(
      `SELECT title, timer_sec, feedback, bareme FROM qcm_series ORDER BY position, title`,
    );
    expect(lignes).toEqual([
      { title: "Annales 2024", timer_sec: 90, feedback: "immediate", bareme: JSON.stringify(BAREME_EDN) },
      { title: "Biochimie", timer_sec: 0, feedback: "end", bareme: null },
      { title: "Sans titre", timer_sec: 0, feedback: "end", bareme: null },
    ]);
  });

  it("writes questions with their options cut and statuses normalised, counts the ready ones", async () => {
    const serie = await createSeries("Cardio");
    const q1 = await addQuestion(serie.id);
    const q2 = await addQuestion(serie.id, { enonce: "Prête ?" });
    await updateQuestion(q1.id, {
      enonce: "é".repeat(5000),
      options: [
        { text: "A".repeat(1200), correct: true, statut: "indispensable" },
        { text: "B", correct: false, statut: "indispensable" },
        { text: "C", correct: false, statut: "inacceptable" },
        ...Array.from({ length: 30 }, (_, i) => ({ text: `o${i}`, correct: false })),
      ],
      qrp: true,
    });
    await updateQuestion(q2.id, {
      options: [
        { text: "un", correct: false },
        { text: "deux", correct: false },
      ],
    });
    expect(countsPerSeries().get(serie.id)).toEqual({ total: 2, pretes: 1 });
    await flushLocalWrites();
    const [ligne] = enBase(`SELECT prompt, options, format FROM qcm_questions WHERE id = '${q1.id}'`);
    expect(String(ligne?.prompt)).toHaveLength(4000);
    const options = JSON.parse(String(ligne?.options)) as { text: string; statut?: string }[];
    expect(options).toHaveLength(25);
    expect(options[0]).toEqual({ text: "A".repeat(1000), correct: true, statut: "indispensable" });
    expect(options[1]).toEqual({ text: "B", correct: false });
    expect(options[2]).toEqual({ text: "C", correct: false, statut: "inacceptable" });
    expect(ligne?.format).toBe("qrp");
  });

  it("duplicates and reorders questions, duplicates and deletes a series", async () => {
    const serie = await createSeries("Neuro", { timerSec: 600 });
    const [a, b, c] = [
      await addQuestion(serie.id, { enonce: "A" }),
      await addQuestion(serie.id, { enonce: "B" }),
      await addQuestion(serie.id, { enonce: "C" }),
    ];
    await duplicateQuestion(a!.id);
    expect(listQuestions(serie.id).map((q) => [q.enonce, q.position])).toEqual([
      ["A", 0],
      ["A", 1],
      ["B", 2],
      ["C", 3],
    ]);
    await reorderQuestions([c!.id, b!.id, a!.id]);
    expect(
      listQuestions(serie.id)
        .map((q) => q.enonce)
        .slice(0, 3),
    ).toEqual(["C", "B", "A"]);

    const copie = await duplicateSeries(serie.id);
    expect(copie).toMatchObject({ titre: "Neuro (copie)", timerSec: 600 });
    expect(listQuestions(copie!.id).map((q) => [q.enonce, q.position])).toEqual(
      listQuestions(serie.id).map((q) => [q.enonce, q.position]),
    );

    await deleteSeries(serie.id);
    await flushLocalWrites();
    expect(
      enBase(
        `SELECT count(*) AS n FROM qcm_questions WHERE series_id = '${serie.id}' AND deleted_at IS NULL`,
      ),
    ).toEqual([{ n: 0 }]);
    expect(listSeries().map((s) => s.titre)).toEqual(["Neuro (copie)"]);
  });
});
