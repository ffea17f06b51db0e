// Deck files benchmark against the real host. Figures, not pass/fail.
// 1. Projection: DECKS decks holding NOTES notes and IMAGES images are
//    written once (the first pass, every folder), then one note changes and
//    the next pass rewrites only its deck's folder: files written and time,
//    against the first pass.
// 2. Sheet import: a LIGNES-row sheet read and imported through the store,
//    against reading it alone.
// Run with bench/fichiersDeDecks/run.

import { mkdirSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { demarrerHote } from "../../interface/essais/hoteEssai";
import { ouvrirLeMagasin } from "../../interface/essais/coffreEssai";
import { enMasse, writeRow } from "../../interface/store/ecriture";
import { flushLocalWrites } from "../../interface/store/localDB";
import { updateFlashNoteFields } from "../../interface/cards/magasin/notesFlash";
import { passeDeProjection, retenirLesDecksDejaEcrits } from "../../interface/cards/magasin/projectionDesDecks";
import { readSheet } from "../../interface/cards/feuilles/lectureDeFeuille";
import { importParsedDeck } from "../../interface/cards/magasin/importDeDeck";

const nombre = (nom: string, defaut: number) => Number(process.env[nom] ?? defaut);
const DECKS = nombre("DECKS", 200);
const NOTES = nombre("NOTES", 100_000);
const IMAGES = nombre("IMAGES", 5_000);
const LIGNES = nombre("LIGNES", 20_000);

const PNG = Buffer.from(
  "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8BQDwAEhQGAhKmMIQAAAABJRU5ErkJggg==",
  "base64",
);
const cleImage = (i: number) => `img:00000000-0000-4000-8000-${String(i).padStart(12, "0")}.png`;
const ms = (debut: number) => `${(performance.now() - debut).toFixed(0)} ms`;

test("deck files benchmark", { timeout: 3_600_000 }, async () => {
  const hote = await demarrerHote();
  try {
    const coffre = join(hote.dossier, "coffre");
    mkdirSync(join(coffre, "_Images"), { recursive: true });
    for (let i = 0; i < IMAGES; i++) writeFileSync(join(coffre, "_Images", cleImage(i).slice(4)), PNG);
    await ouvrirLeMagasin(coffre);

    let debut = performance.now();
    await enMasse(async () => {
      for (let d = 0; d < DECKS; d++) await writeRow("decks", `deck-${d}`, { name: `Deck ${d}`, position: d });
      for (let n = 0; n < NOTES; n++) {
        const image = n < IMAGES ? ` <img data-mkey="${cleImage(n)}" style="max-width:100%">` : "";
        await writeRow("notes", `note-${n}`, {
          deck_id: `deck-${n % DECKS}`,
          type: "basic",
          fields: { front: `Question ${n}${image}`, back: `Réponse ${n}` },
        });
      }
    });
    await flushLocalWrites();
    console.log(`[decks] ${DECKS} decks, ${NOTES} notes, ${IMAGES} images écrits dans le magasin en ${ms(debut)}`);

    await retenirLesDecksDejaEcrits();
    debut = performance.now();
    const premiere = await passeDeProjection();
    const tempsPremiere = performance.now() - debut;
    console.log(
      `[decks] première passe : ${premiere?.ecrits.length} dossiers, ${premiere?.fichiers} fichiers écrits en ${tempsPremiere.toFixed(0)} ms`,
    );

    await updateFlashNoteFields("note-7", { front: "Question 7, reprise", back: "Réponse 7" });
    debut = performance.now();
    const apres = await passeDeProjection();
    const tempsApres = performance.now() - debut;
    console.log(
      `[decks] après une note changée : ${apres?.ecrits.length} dossier, ${apres?.fichiers} fichier(s) écrit(s) en ${tempsApres.toFixed(0)} ms (${((100 * tempsApres) / tempsPremiere).toFixed(1)} % de la première passe)`,
    );

    const feuille = [
      "recto\tverso\ttexte\tremarque\ttags",
      ...Array.from({ length: LIGNES }, (_, i) =>
        i % 4 === 0
          ? `\t\tLe {{c1::terme ${i}}} et le {{c2::sens ${i}}}\tremarque ${i}\trein,filtration`
          : `Question ${i} ?\tRéponse <b>${i}</b> & suite\t\tà revoir\trein`,
      ),
    ].join("\n");
    debut = performance.now();
    const lue = readSheet(feuille, "Grande feuille.tsv");
    const tempsLecture = performance.now() - debut;
    debut = performance.now();
    const bilan = await importParsedDeck(lue);
    await flushLocalWrites();
    const tempsImport = performance.now() - debut;
    console.log(
      `[feuille] ${LIGNES} lignes lues en ${tempsLecture.toFixed(0)} ms ; ${bilan.notes} notes, ${bilan.cards} cartes importées en ${tempsImport.toFixed(0)} ms (${(tempsImport / Math.max(1, tempsLecture)).toFixed(1)} × la lecture)`,
    );
  } finally {
    await hote.arreter();
  }
});
