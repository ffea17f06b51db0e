// Exchange files through the real store and the real host: a series written
// to the vault's "QCM" folder, deleted, and brought back from its file;
// refused files create nothing.
import { readFileSync, readdirSync } from "node:fs";
import { join } from "node:path";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { hoteDuFichier, nouveauCoffre } from "../../essais/coffreEssai";
import { flushLocalWrites } from "../../store/localDB";
import { writeRow } from "../../store/ecriture";
import { BAREME_EDN } from "../bareme";
import { exportSeries, importSeries } from "./echange";
import { addQuestion, createSeries, deleteSeries, listQuestions, listSeries, updateQuestion } from "./series";

const hote = hoteDuFichier();
let coffre: string;

beforeEach(async () => {
  vi.useFakeTimers({ toFake: ["Date"] });
  vi.setSystemTime(new Date("2026-03-29T01:30:00.000Z"));
  ({ coffre } = await nouveauCoffre(hote()));
});
afterEach(async () => {
  await flushLocalWrites();
  vi.useRealTimers();
});

async function serieEcrite(titre: string) {
  await writeRow("subjects", "m-cardio", { name: "Cardiologie" });
  await writeRow("chapters", "c-ecg", { name: "ECG", subject_id: "m-cardio" });
  const serie = await createSeries(titre, { chapterId: "c-ecg", bareme: BAREME_EDN, timerSec: 900 });
  const questions: [string, { text: string; correct: boolean; statut?: "inacceptable" }[], boolean][] = [
    [
      "Fréquence $f < 60$ & rythme ?",
      [
        { text: "Bradycardie", correct: true },
        { text: "Tachycardie", correct: false },
      ],
      false,
    ],
    [
      "Signes ?",
      [
        { text: "a", correct: true },
        { text: "b", correct: true },
        { text: "c", correct: false, statut: "inacceptable" },
      ],
      true,
    ],
    [
      "Sans bonne réponse",
      [
        { text: "a", correct: false },
        { text: "b", correct: false },
      ],
      false,
    ],
  ];
  for (const [enonce, options, qrp] of questions) {
    const q = await addQuestion(serie.id, { enonce });
    await updateQuestion(q.id, { options, qrp, explication: enonce === "Signes ?" ? "Voir le cours." : "" });
  }
  return serie;
}

const sansIds = (serieId: string) =>
  listQuestions(serieId).map(({ enonce, options, explication, qrp }) => ({
    enonce,
    options,
    explication,
    qrp,
  }));

describe("exchange files against the host", () => {
  it("exports, deletes and imports a series back with the same questions, filed under its subject and chapter", async () => {
    const serie = await serieEcrite("Annales 2024 : ECG");
    const avant = sansIds(serie.id).slice(0, 2);
    const sortie = await exportSeries(serie.id);
    expect(sortie).toMatchObject({ nom: "Annales 2024 - ECG.qcm.json", questions: 2, laissees: 1 });
    const texte = readFileSync(join(coffre, "QCM", sortie.nom), "utf8");
    expect(JSON.parse(texte)).toMatchObject({
      format: "vantrel-qcm",
      version: 1,
      epreuve: { matiere: "Cardiologie", chapitre: "ECG", timerSec: 900 },
    });

    await deleteSeries(serie.id);
    const importee = await importSeries(texte, sortie.nom);
    expect(importee).toMatchObject({
      titre: "Annales 2024 : ECG",
      questions: 2,
      rangee: "Cardiologie › ECG",
      ecartees: [],
    });
    expect(sansIds(importee.serieId)).toEqual(avant);
    expect(listSeries()).toMatchObject([
      {
        titre: "Annales 2024 : ECG",
        subjectId: "m-cardio",
        chapterId: "c-ecg",
        bareme: BAREME_EDN,
        timerSec: 900,
      },
    ]);
  });

  it("two series with the same title keep a file each; exporting again rewrites its own", async () => {
    const a = await serieEcrite("Colle");
    const b = await serieEcrite("Colle");
    const [fa, fb] = [await exportSeries(a.id), await exportSeries(b.id)];
    expect([fa.nom, fb.nom]).toEqual(["Colle.qcm.json", "Colle-2.qcm.json"]);
    expect((await exportSeries(a.id)).nom).toBe("Colle.qcm.json");
    expect(readdirSync(join(coffre, "QCM")).sort()).toEqual(["Colle-2.qcm.json", "Colle.qcm.json"]);
  });

  it.each([
    {
      cas: "a file of version 2",
      texte: JSON.stringify({
        format: "vantrel-qcm",
        version: 2,
        epreuve: { titre: "x" },
        questions: [{ enonce: "Q", options: [{ text: "a", correct: true }, { text: "b" }] }],
      }),
      message: "épreuve créée par une version plus récente de Orbilane (v{version})",
    },
    {
      cas: "a file with no usable question",
      texte: JSON.stringify({
        format: "vantrel-qcm",
        version: 1,
        epreuve: { titre: "x" },
        questions: [{ enonce: "Q", options: [{ text: "a" }, { text: "b" }] }],
      }),
      message: "aucune question exploitable dans ce fichier",
    },
  ])("$cas is refused and creates nothing", async ({ texte, message }) => {
    await expect(importSeries(texte, "recu.qcm.json")).rejects.toThrow(message);
    await flushLocalWrites();
    expect(listSeries()).toEqual([]);
  });

  it("an unknown series cannot be exported", async () => {
    await expect(exportSeries("inconnue")).rejects.toThrow("épreuve introuvable");
  });
});
