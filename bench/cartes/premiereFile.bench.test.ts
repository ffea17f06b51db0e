// The first study queue a student meets: on the large synthetic vault
// (100,000 notes, 200,000 cards, 1,000,000 review logs), the store is opened
// again each round, and the first `buildStudyQueueLocal` for all decks and
// the first exam-mix shuffle over all decks are timed as soon as the store
// is ready, against the warm calls that follow them in the same round (the
// baseline: the same queue once everything it reads is at hand). Each call
// reads the "enterrees" entry from the database first, a round trip to the
// host; the queue alone (that entry read just before) is timed too. Figures,
// not pass/fail. Run with bench/cartes/premiere; BENCH_TOURS rounds
// (default 3).

import { demarrerHote } from "../../interface/essais/hoteEssai";
import { initLocalDB, magasinDeLaFenetre } from "../../interface/store/localDB";
import { buildStudyQueueLocal } from "../../interface/cards/magasin/file";
import { lireEnterrees } from "../../interface/cards/magasin/enterrees";
import {
  donneesDuMagasin,
  preparerLaFileAuChargement,
} from "../../interface/cards/magasin/donnees";
import {
  buildStudyQueue,
  type QueueOptions,
} from "../../interface/cards/queue/build";
import { coffreSynthetique } from "../store/coffreSynthetique";
import { TAILLES } from "../store/genererCoffre";
import { etendue, enTexte, noterFigure } from "../tableau";

const TOURS = Number(process.env.BENCH_TOURS ?? 3);
const collecter = (globalThis as { gc?: () => void }).gc ?? (() => {});

async function chrono(agir: () => Promise<unknown>): Promise<number> {
  const debut = performance.now();
  await agir();
  return performance.now() - debut;
}

test("first study queue benchmark", { timeout: 3_600_000 }, async () => {
  const hote = await demarrerHote();
  try {
    // As the page's start-up does, before it opens the store.
    preparerLaFileAuChargement();
    await coffreSynthetique(hote, TAILLES.grand!);
    const cas: [string, QueueOptions][] = [
      ["buildStudyQueue tous les decks", {}],
      ["mélange d'examen sur tous les decks", { shuffle: true }],
    ];
    const premiers = cas.map(() => [] as number[]);
    const chauds = cas.map(() => [] as number[]);
    const fileSeule = cas.map(() => [] as number[]);
    for (let tour = 0; tour < TOURS; tour++) {
      collecter();
      const etat = await initLocalDB();
      if (etat.status !== "ready") throw new Error(JSON.stringify(etat));
      // The order of the two first calls alternates: the second one would
      // otherwise always find what the first one built.
      const ordre = tour % 2 === 0 ? [0, 1] : [1, 0];
      for (const k of ordre)
        premiers[k]!.push(await chrono(() => buildStudyQueueLocal(cas[k]![1])));
      for (const [k, [, options]] of cas.entries()) {
        const temps: number[] = [];
        const seuls: number[] = [];
        for (let i = 0; i < 9; i++) {
          temps.push(await chrono(() => buildStudyQueueLocal(options)));
          const enterrees = await lireEnterrees();
          seuls.push(
            await chrono(async () =>
              buildStudyQueue(donneesDuMagasin(enterrees), options, new Date()),
            ),
          );
        }
        chauds[k]!.push(etendue(temps).mediane);
        fileSeule[k]!.push(etendue(seuls).mediane);
      }
      console.log(
        `tour ${tour + 1} : ` +
          cas
            .map(
              ([nom], k) =>
                `${nom} premier ${premiers[k]!.at(-1)!.toFixed(1)} ms, chaud ${chauds[k]!.at(-1)!.toFixed(1)} ms (file seule ${fileSeule[k]!.at(-1)!.toFixed(1)} ms)`,
            )
            .join(" | "),
      );
    }
    for (const [k, [nom]] of cas.entries()) {
      console.log(
        `${nom} : premier ${enTexte(etendue(premiers[k]!), " ms")}, chaud ${enTexte(etendue(chauds[k]!), " ms")}`,
      );
      noterFigure(
        `premier ${nom} après ready`,
        etendue(premiers[k]!),
        " ms",
        "≤ 20 ms",
      );
      noterFigure(
        `${nom}, appels chauds (référence)`,
        etendue(chauds[k]!),
        " ms",
        "—",
      );
      noterFigure(
        `${nom}, appels chauds sans la lecture de "enterrees"`,
        etendue(fileSeule[k]!),
        " ms",
        "—",
      );
    }
    magasinDeLaFenetre().fermerPont();
  } finally {
    await hote.arreter();
  }
});
