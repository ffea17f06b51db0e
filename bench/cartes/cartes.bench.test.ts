// Flashcard benchmark against the real host, on the store's large synthetic
// vault (100,000 notes, 200,000 cards, 1,000,000 review logs, 2,000 decks)
// plus 100 ratings made today: `buildStudyQueueLocal` for one deck and for all
// decks, each against the same queue built without the store's indexes (a
// scan of every table, as before), and `reviewCardLocal` up to the hand-off
// to the write chain against one frame (16.7 ms). Figures, not pass/fail.
// Run with bench/cartes/run.

import { demarrerHote } from "../../interface/essais/hoteEssai";
import {
  flushLocalWrites,
  initLocalDB,
  localDB,
  magasinDeLaFenetre,
} from "../../interface/store/localDB";
import { enMasse, writeRow } from "../../interface/store/ecriture";
import {
  buildStudyQueueLocal,
  comptesParTrancheLocal,
  plafondsDuJourLocal,
} from "../../interface/cards/magasin/file";
import { nextDueLocal } from "../../interface/cards/magasin/cartes";
import {
  reviewCardLocal,
  undoReviewLocal,
} from "../../interface/cards/magasin/revision";
import { donneesDuMagasin } from "../../interface/cards/magasin/donnees";
import {
  buildStudyQueue as fileDesDonnees,
  type QueueOptions,
} from "../../interface/cards/queue/build";
import { coffreSynthetique } from "../store/coffreSynthetique";
import { idSynthetique, TAILLES } from "../store/genererCoffre";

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

test("flashcard benchmark", { timeout: 3_600_000 }, async () => {
  const hote = await demarrerHote();
  try {
    const taille = TAILLES.grand!;
    await coffreSynthetique(hote, taille);
    const debutChargement = performance.now();
    const etat = await initLocalDB();
    if (etat.status !== "ready") throw new Error(JSON.stringify(etat));
    console.log(
      `[cartes] ${localDB.tableSync("notes").size} notes, ${localDB.tableSync("cards").size} cartes, ${localDB.tableSync("review_logs").size} journaux, chargés en ${f(performance.now() - debutChargement)}`,
    );

    // Today's ratings: 100 cards of 100 decks (80 reviews, 20 new cards started).
    const maintenant = new Date().toISOString();
    await enMasse(async () => {
      for (let i = 0; i < 100; i++)
        await writeRow("review_logs", `aujourdhui-${i}`, {
          card_id: idSynthetique("cd", i * 1998),
          rating: 3,
          state_before: i % 5 === 0 ? "new" : "review",
          reviewed_at: maintenant,
        });
    });
    await flushLocalWrites();

    const avecIndex = () => donneesDuMagasin();
    const sansIndex = () => ({ ...donneesDuMagasin(), index: undefined });
    for (const [nom, options] of [
      ["un deck", { deckId: idSynthetique("k", 7) }],
      ["tous les decks", {}],
    ] as [string, QueueOptions][]) {
      const premiere = performance.now();
      const items = await buildStudyQueueLocal(options);
      const froide = performance.now() - premiere;
      const magasin = await mesurer(30, () => buildStudyQueueLocal(options));
      const indexee = await mesurer(30, () =>
        fileDesDonnees(avecIndex(), options, new Date()),
      );
      const balayage = await mesurer(10, () =>
        fileDesDonnees(sansIndex(), options, new Date()),
      );
      console.log(
        `[cartes] buildStudyQueueLocal ${nom.padEnd(14)} ${items.length} cartes | premier appel ${f(froide)} | médiane ${f(magasin)} (dont lecture "enterrees" ${f(magasin - indexee)}) | sans index ${f(balayage)} | rapport sans/avec index ${(balayage / indexee).toFixed(1)}× | cible 20 ms : ${(magasin / 20).toFixed(2)}×`,
      );
    }

    // Reports that count every card of the scope, for information.
    for (const [nom, agir] of [
      [
        "buildStudyQueueLocal tous les decks, mélange",
        () => buildStudyQueueLocal({ shuffle: true }),
      ],
      ["plafondsDuJourLocal tous les decks", () => plafondsDuJourLocal(null)],
      ["comptesParTrancheLocal tous les decks", () => comptesParTrancheLocal({})],
      ["nextDueLocal tous les decks", () => nextDueLocal(null)],
    ] as [string, () => unknown][]) {
      console.log(
        `[cartes] ${nom.padEnd(40)} médiane ${f(await mesurer(10, agir))}`,
      );
    }

    // A session: each queue built right after a rating, so the indexes
    // take in one change before they are read.
    const apresNotation: number[] = [];
    for (let i = 0; i < 30; i++) {
      const resultat = await reviewCardLocal(
        idSynthetique("cd", i * 4441),
        3,
        5000,
      );
      const debut = performance.now();
      await buildStudyQueueLocal({});
      apresNotation.push(performance.now() - debut);
      if (resultat) await undoReviewLocal(resultat.undo);
      await flushLocalWrites();
    }
    console.log(
      `[cartes] buildStudyQueueLocal tous les decks juste après une notation : médiane ${f(mediane(apresNotation))}`,
    );

    // Ratings of cards of many decks, each taken back afterwards.
    const cartes = Array.from({ length: 200 }, (_, i) =>
      idSynthetique("cd", (i * 997) % 200_000),
    );
    const durees: number[] = [];
    const jusquaSqlite: number[] = [];
    for (const [i, id] of cartes.entries()) {
      const debut = performance.now();
      const resultat = await reviewCardLocal(
        id,
        ((i % 4) + 1) as 1 | 2 | 3 | 4,
        5000,
      );
      durees.push(performance.now() - debut);
      await flushLocalWrites();
      jusquaSqlite.push(performance.now() - debut);
      if (resultat) await undoReviewLocal(resultat.undo);
      await flushLocalWrites();
    }
    const notation = mediane(durees);
    console.log(
      `[cartes] reviewCardLocal jusqu'à la remise à la chaîne d'écriture : médiane ${f(notation)}, pire ${f(Math.max(...durees))} | ${(notation / UNE_IMAGE_MS).toFixed(3)} image | jusqu'à SQLite (pour information) ${f(mediane(jusquaSqlite))}`,
    );
    magasinDeLaFenetre().fermerPont();
  } finally {
    await hote.arreter();
  }
});
