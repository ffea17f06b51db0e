// MCQ benchmark: the data the MCQ screen draws from, on a vault with 500
// series of 20 questions and 20,000 copies, against one frame (16.7 ms) and
// against a bare pass over the same rows of the store (the baseline of the
// same run). Scoring 20,000 answers, classic and EDN. Figures, not pass/fail.
// Run with bench/qcm/run.

import { demarrerHote } from "../../interface/essais/hoteEssai";
import { dossierDeCoffre, ouvrirLeMagasin } from "../../interface/essais/coffreEssai";
import { flushLocalWrites, localDB, magasinDeLaFenetre } from "../../interface/store/localDB";
import { enMasse, writeRow } from "../../interface/store/ecriture";
import { countsPerSeries, listSeries } from "../../interface/qcm/magasin/series";
import { lastAttemptPerSeries, listAttempts, weakSpots } from "../../interface/qcm/magasin/copies";
import { aRefaire } from "../../interface/qcm/faiblesses";
import { BAREME_CLASSIQUE, BAREME_EDN } from "../../interface/qcm/bareme";
import { noterReponse } from "../../interface/qcm/notation";
import { formatDe, type OptionQcm } from "../../interface/qcm/options";

const SERIES = 500;
const QUESTIONS_PAR_SERIE = 20;
const COPIES = 20_000;
const UNE_IMAGE_MS = 1000 / 60;

function mediane(valeurs: number[]): number {
  const triees = [...valeurs].sort((a, b) => a - b);
  return triees[Math.floor(triees.length / 2)]!;
}

async function mesurer(n: number, agir: () => unknown): Promise<number> {
  for (let i = 0; i < 3; i++) await agir();
  const temps: number[] = [];
  for (let i = 0; i < n; i++) {
    const debut = performance.now();
    await agir();
    temps.push(performance.now() - debut);
  }
  return mediane(temps);
}

const f = (ms: number) => `${ms.toFixed(2).padStart(8)} ms`;

// What the list screen needs: series in order with their counts, each
// series' last copy for its percentage and "À refaire", the weak spots.
function donneesDeLEcran() {
  const series = listSeries();
  const comptes = countsPerSeries();
  const derniere = lastAttemptPerSeries();
  const pretes = series.filter((s) => (comptes.get(s.id)?.pretes ?? 0) > 0);
  const aRefaireListe = series.filter((s) => aRefaire(derniere.get(s.id)));
  return { pretes: pretes.length, aRefaire: aRefaireListe.length, faibles: weakSpots().length };
}

function balayage(): number {
  let n = 0;
  for (const table of ["qcm_series", "qcm_questions", "qcm_attempts"])
    for (const ligne of localDB.getAllSync(table)) if (ligne.deleted_at == null) n += 1;
  return n;
}

test("MCQ benchmark", { timeout: 3_600_000 }, async () => {
  const hote = await demarrerHote();
  try {
    const { coffre } = dossierDeCoffre(hote, "coffre-qcm");
    await ouvrirLeMagasin(coffre);
    const debutEcriture = performance.now();
    await enMasse(async () => {
      for (let m = 0; m < 40; m++) await writeRow("subjects", `m${m}`, { name: `Matière ${m}`, position: m });
      for (let c = 0; c < 200; c++) await writeRow("chapters", `c${c}`, { name: `Chapitre ${c}`, subject_id: `m${c % 40}` });
      for (let s = 0; s < SERIES; s++) {
        await writeRow("qcm_series", `s${s}`, { title: `Série ${s}`, subject_id: `m${s % 40}`, chapter_id: s % 3 ? `c${s % 200}` : null, position: s, feedback: "end", timer_sec: 0, bareme: s % 2 ? BAREME_EDN : null });
        for (let q = 0; q < QUESTIONS_PAR_SERIE; q++)
          await writeRow("qcm_questions", `s${s}q${q}`, {
            series_id: `s${s}`,
            prompt: q % 10 === 9 ? "" : `Question ${q} de la série ${s} ?`,
            options: [0, 1, 2, 3, 4].map((i) => ({ text: `Proposition ${i}`, correct: i <= q % 3 })),
            explanation: "",
            format: q % 4 === 0 ? "qrp" : null,
            position: q,
          });
      }
      for (let t = 0; t < COPIES; t++) {
        const s = t % SERIES;
        await writeRow("qcm_attempts", `t${t}`, {
          series_id: t % 10 === 0 ? null : `s${s}`,
          subject_id: `m${s % 40}`,
          chapter_id: s % 3 ? `c${s % 200}` : null,
          mode: t % 10 === 0 ? "tirage" : "serie",
          title: `Série ${s}`,
          started_at: new Date(Date.UTC(2026, 0, 1) + t * 60_000).toISOString(),
          score: (t * 7) % 20,
          max_score: 20,
          correct_count: (t * 7) % 20,
          question_count: 20,
          duration_ms: 600_000,
        });
      }
    });
    await flushLocalWrites();
    console.log(
      `[qcm] ${SERIES} séries, ${SERIES * QUESTIONS_PAR_SERIE} questions, ${COPIES} copies écrites en ${f(performance.now() - debutEcriture)}`,
    );

    const base = await mesurer(20, balayage);
    const ecran = await mesurer(20, donneesDeLEcran);
    const faibles = await mesurer(20, weakSpots);
    const series = await mesurer(20, () => [listSeries(), countsPerSeries()]);
    const historique = await mesurer(20, () => listAttempts());
    console.log(`[qcm] écran (séries, comptes, dernières copies, « À refaire », où je chute) : médiane ${f(ecran)} | ${(ecran / UNE_IMAGE_MS).toFixed(2)} image | ${(ecran / base).toFixed(1)}× un simple balayage des lignes (${f(base)})`);
    console.log(`[qcm]   dont séries et comptes ${f(series)}, « Où je chute » ${f(faibles)} ; l'historique trié des ${COPIES} copies ${f(historique)}`);
    console.log(`[qcm] ${JSON.stringify(donneesDeLEcran())}`);

    const options: OptionQcm[] = [0, 1, 2, 3, 4].map((i) => ({ text: `p${i}`, correct: i < 2, ...(i === 4 ? { statut: "inacceptable" as const } : {}) }));
    const reponses = Array.from({ length: COPIES }, (_, i) => [i % 5, (i * 3) % 5].filter((v, j, l) => l.indexOf(v) === j));
    for (const [nom, bareme] of [["classique", BAREME_CLASSIQUE], ["EDN", BAREME_EDN]] as const) {
      const notation = await mesurer(20, () => {
        let total = 0;
        for (const [i, cochees] of reponses.entries()) total += noterReponse(bareme, formatDe(options, i % 2 === 0), options, cochees).delta;
        return total;
      });
      console.log(`[qcm] notation de ${COPIES} réponses (${nom}) : médiane ${f(notation)} | ${(notation / UNE_IMAGE_MS).toFixed(2)} image`);
    }
    magasinDeLaFenetre().fermerPont();
  } finally {
    await hote.arreter();
  }
});
