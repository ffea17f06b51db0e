// Méthode des J benchmark against the real host: 2,000 followed chapters
// with 20,000 passes between them; the first projection into the study plan
// (computing and writing every coming J), then the no-change projection
// that follows (it must write nothing), each against the pure computation
// of the same writes from the same rows, without the store. Figures, not
// pass/fail. Run with bench/planning/run.

import { demarrerHote } from "../../interface/essais/hoteEssai";
import { nouveauCoffre } from "../../interface/essais/coffreEssai";
import {
  flushLocalWrites,
  magasinDeLaFenetre,
} from "../../interface/store/localDB";
import { enMasse, vivantes, writeRow } from "../../interface/store/ecriture";
import { jourLocal } from "../../interface/cards/temps";
import { ajouterJours } from "../../interface/planning/jours";
import {
  lignesDesJ,
  projeterLePlan,
} from "../../interface/planning/j/methodeDesJ";
import { ecrituresDuPlan } from "../../interface/planning/j/projectionDansLePlan";
import { lecteurDesJ } from "../../interface/planning/j/suivisCalcules";
import { sequenceParDefaut } from "../../interface/planning/reglagesJ";

const SUIVIS = 2000;
const PASSAGES = 20000;
const LONGUE = [0, 1, 2, 4, 7, 10, 14, 21, 30, 45, 60, 90];
const RESSENTIS = ["difficile", "correct", "facile", null];

const f = (ms: number) => `${ms.toFixed(1).padStart(8)} ms`;

function mediane(valeurs: number[]): number {
  const triees = [...valeurs].sort((a, b) => a - b);
  return triees[Math.floor(triees.length / 2)]!;
}

test("projection benchmark", { timeout: 3_600_000 }, async () => {
  const hote = await demarrerHote();
  const hier = (n: number) => ajouterJours(jourLocal(new Date()), -n);
  try {
    await nouveauCoffre(hote, "bench-j");
    await enMasse(async () => {
      for (let s = 0; s < 50; s++)
        await writeRow("subjects", `m${s}`, {
          name: `Matière ${s}`,
          color: "#e53935",
        });
      for (let i = 0; i < SUIVIS; i++) {
        await writeRow("chapters", `ch${i}`, {
          name: `Chapitre ${i}`,
          subject_id: `m${i % 50}`,
        });
        await writeRow("j_suivis", `s${i}`, {
          cible_kind: "chapitre",
          cible_id: `ch${i}`,
          sequence: i % 2 === 0 ? LONGUE : null,
        });
      }
      let p = 0;
      for (let i = 0; p < PASSAGES; i = (i + 1) % SUIVIS) {
        // Between 1 and 20 passes a course (10 on average), the last ones recent.
        const n = 1 + ((i * 7) % 20);
        for (let r = 1; r <= n && p < PASSAGES; r++, p++)
          await writeRow("j_passages", `p${i}-${r}-${p}`, {
            suivi_id: `s${i}`,
            rank: r,
            done_on: hier(2 * (n - r) + (i % 5)),
            ressenti: RESSENTIS[(i + r) % 4],
          });
        if (i === SUIVIS - 1) break;
      }
    });
    await flushLocalWrites();
    console.log(
      `rows: ${vivantes("j_suivis").length} followed courses, ${vivantes("j_passages").length} passes`,
    );

    const pur = () => {
      const lignes = lignesDesJ();
      return ecrituresDuPlan(
        lecteurDesJ(lignes, sequenceParDefaut()).suivis(jourLocal(new Date())),
        lignes.items,
        jourLocal(new Date()),
      );
    };
    const t0 = performance.now();
    const aEcrire = pur().length;
    const baseline = performance.now() - t0;

    const t1 = performance.now();
    const ecrites = await projeterLePlan();
    const premiere = performance.now() - t1;
    const t2 = performance.now();
    await flushLocalWrites();
    const ecritureEnBase = performance.now() - t2;

    const temps: number[] = [];
    let secondes = 0;
    for (let k = 0; k < 7; k++) {
      const t = performance.now();
      secondes += await projeterLePlan();
      temps.push(performance.now() - t);
    }
    const sansChangement = mediane(temps);
    const baselineSansChangement = mediane(
      Array.from({ length: 7 }, () => {
        const t = performance.now();
        pur();
        return performance.now() - t;
      }),
    );

    const tl = performance.now();
    const lignesLues = lignesDesJ();
    const lecture = performance.now() - tl;
    const tc = performance.now();
    const suivisLus = lecteurDesJ(lignesLues, sequenceParDefaut()).suivis(
      jourLocal(new Date()),
    );
    const calcul = performance.now() - tc;
    const tp = performance.now();
    ecrituresDuPlan(suivisLus, lignesLues.items, jourLocal(new Date()));
    const comparaison = performance.now() - tp;
    console.log(
      `reading the rows ${f(lecture)}, the schedules ${f(calcul)}, the comparison ${f(comparaison)}`,
    );
    console.log(
      `first projection: ${ecrites} writes (pure computation expected ${aEcrire})`,
    );
    console.log(
      `  through the store ${f(premiere)}, then to SQLite ${f(ecritureEnBase)}`,
    );
    console.log(
      `  pure computation  ${f(baseline)}   ratio ${(premiere / baseline).toFixed(2)}`,
    );
    console.log(`no-change projection: ${secondes} writes over 7 runs`);
    console.log(`  median ${f(sansChangement)} (target ≤ 20 ms)`);
    console.log(
      `  pure computation ${f(baselineSansChangement)}   ratio ${(sansChangement / baselineSansChangement).toFixed(2)}`,
    );
  } finally {
    magasinDeLaFenetre().fermerPont();
    await hote.arreter();
  }
});
