// Deck files against the real host: imports written to the vault's
// database and "_Images", deck folders written into "Decks", and the
// student's own files there left alone, checked by listing the folder on
// disk before and after. Clock set by hand, TZ=Europe/Paris.
import {
  existsSync,
  lstatSync,
  mkdirSync,
  readdirSync,
  readFileSync,
  renameSync,
  statSync,
  symlinkSync,
  writeFileSync,
} from "node:fs";
import { join, relative } from "node:path";
import { strToU8, zipSync } from "fflate";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { compteEnBase, hoteDuFichier, nouveauCoffre } from "../../essais/coffreEssai";
import { sqlite3 } from "../../essais/hoteEssai";
import { writeRow } from "../../store/ecriture";
import { flushLocalWrites, localDB } from "../../store/localDB";
import { upsertFlashNote } from "./notesFlash";
import { enregistrerImage } from "../notes/magasinImages";
import { texteDuFichier } from "../fichiers/formatDeck";
import { importParsedDeck } from "./importDeDeck";
import { importDeckFile, readDeckFile } from "./importationDeDeck";
import { buildDeckFile, lireDossiersDeDecks, writeDeckFolder } from "./dossiersDeDecks";
import { passeDeProjection, retenirLesDecksDejaEcrits } from "./projectionDesDecks";
import { findDeckFilesToImport, importDecksFolder, lireArchivesVues } from "./decksDuDossier";
import { shareDeck } from "./partageDeDeck";
import { resetDeckProgress } from "./remiseAZeroDuDeck";
import { deleteDeck, renameDeck } from "./decks";

const hote = hoteDuFichier();
let coffre: string;
let base: string;

const PNG = Uint8Array.from(
  Buffer.from(
    "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8BQDwAEhQGAhKmMIQAAAABJRU5ErkJggg==",
    "base64",
  ),
);
const AUTRE_PNG = Uint8Array.from([...PNG.slice(0, -1), 0x83]);

const fichier = (nom: string, octets: Uint8Array | string) => {
  const contenu = typeof octets === "string" ? strToU8(octets) : octets;
  return { name: nom, size: contenu.length, arrayBuffer: async () => contenu.slice().buffer };
};

// Every file below the folder, with its size, sorted.
function liste(dossier: string): string[] {
  const racine = join(coffre, dossier);
  if (!existsSync(racine)) return [];
  const fichiers: string[] = [];
  const parcourir = (d: string) => {
    for (const nom of readdirSync(d)) {
      const chemin = join(d, nom);
      if (lstatSync(chemin).isDirectory()) parcourir(chemin);
      else fichiers.push(relative(racine, chemin));
    }
  };
  parcourir(racine);
  return fichiers.sort();
}

const ecrireDansLeCoffre = (rel: string, contenu: string | Uint8Array) => {
  mkdirSync(join(coffre, rel, ".."), { recursive: true });
  writeFileSync(join(coffre, rel), contenu);
};

const img = (cle: string) => `<img data-mkey="${cle}" src="blob:x" style="max-width:100%">`;

async function deckAvecImages(): Promise<{ deckId: string; cles: string[] }> {
  const deckId = "d-rein";
  await writeRow("decks", deckId, { name: "Rein" });
  const a = await enregistrerImage(new Blob([PNG]), "image/png");
  const b = await enregistrerImage(new Blob([AUTRE_PNG]), "image/png");
  await upsertFlashNote("n1", deckId, "basic", { front: `Néphron ${img(a)}`, back: "unité", tags: ["rein"] });
  await upsertFlashNote("n2", deckId, "cloze", { text: `Le {{c1::glomérule}} ${img(b)} {{c2::filtre}}` });
  return { deckId, cles: [a, b] };
}

beforeEach(async () => {
  vi.useFakeTimers({ toFake: ["Date"] });
  vi.setSystemTime(new Date("2026-03-29T08:00:00.000Z"));
  ({ coffre, base } = await nouveauCoffre(hote()));
});
afterEach(async () => {
  await flushLocalWrites();
  vi.useRealTimers();
});

describe("importing deck files", () => {
  it("imports a shared archive twice: same notes, cards and images, the second deck named ' (2)'", async () => {
    const { deckId } = await deckAvecImages();
    const partage = await shareDeck(deckId);
    expect(partage).toMatchObject({ notes: 2, medias: 2, manquantes: [] });
    expect(partage.fichier.name).toBe("Rein.orbilane.zip");
    expect(liste("Decks")).toEqual(["Rein.orbilane.zip"]);
    const octets = new Uint8Array(await partage.fichier.arrayBuffer());
    const premier = await importDeckFile(fichier("Rein.orbilane.zip", octets));
    const second = await importDeckFile(fichier("Rein.orbilane.zip", octets));
    expect([premier.deckName, second.deckName]).toEqual(["Rein (2)", "Rein (3)"]);
    expect(premier).toMatchObject({
      notes: 2,
      cards: 3,
      media: 2,
      mediaManquants: [],
      cartesEtudiees: 0,
      skipped: [],
    });
    await flushLocalWrites();
    const notes = sqlite3(
      base,
      `SELECT type, fields FROM notes WHERE deck_id = '${premier.deckId}' ORDER BY type`,
    );
    expect(notes.map((n) => n.type)).toEqual(["basic", "cloze"]);
    const champs = JSON.parse(String(notes[0]!.fields)) as { front: string; tags: string[] };
    expect(champs.tags).toEqual(["rein"]);
    const cle = /data-mkey="(img:[0-9a-f-]{36}\.png)"/.exec(champs.front)?.[1];
    expect(cle).toBeDefined();
    expect(champs.front).not.toContain("src=");
    expect(readFileSync(join(coffre, "_Images", cle!.slice(4)))).toEqual(Buffer.from(PNG));
    expect(
      compteEnBase(
        base,
        `SELECT count(*) AS n FROM cards c JOIN notes n ON c.note_id = n.id WHERE n.deck_id = '${second.deckId}'`,
      ),
    ).toBe(3);
  });

  it("keeps a lone deck file's notes and reports every image missing", async () => {
    const { deckId } = await deckAvecImages();
    const texte = texteDuFichier(buildDeckFile(deckId)!.fichier);
    const bilan = await importDeckFile(fichier("deck.json", texte));
    expect(bilan).toMatchObject({ notes: 2, media: 0 });
    expect(bilan.mediaManquants).toHaveLength(2);
  });

  it.each([
    [
      "a newer version",
      "deck.json",
      JSON.stringify({ format: "vantrel-deck", version: 2, notes: [] }),
      "deck créé par une version plus récente de Orbilane (v2)",
    ],
    [
      "an unknown extension",
      "cours.apkg",
      "x",
      "format non reconnu : cours.apkg (attendu .zip, .json, .csv, .tsv ou .txt)",
    ],
    ["a sheet of one column", "mots.csv", "rein\nfoie\n", "aucune ligne n'a deux colonnes"],
  ])("refuses %s and writes nothing", async (_, nom, contenu, message) => {
    await expect(importDeckFile(fichier(nom, contenu))).rejects.toThrow(message);
    expect(localDB.getAllSync("decks")).toEqual([]);
  });

  it("carries scheduling when written with it; a short list leaves the extra cards new; progress can be reset", async () => {
    await writeRow("decks", "d", { name: "Inversées" });
    await upsertFlashNote("n", "d", "basic_reversed", { front: "a", back: "b" });
    const [c0] = localDB.getAllSync("cards").filter((c) => c.template_index === 0);
    await writeRow("cards", c0!.id, {
      state: "review",
      due: "2026-04-10T02:00:00.000Z",
      stability: 11.5,
      difficulty: 5,
      reps: 4,
      lapses: 1,
      elapsed_days: 6,
      scheduled_days: 12,
      last_review: "2026-03-28T10:00:00.000Z",
    });
    const { fichier: deck } = buildDeckFile("d", { withScheduling: true })!;
    deck.notes[0]!.scheduling = deck.notes[0]!.scheduling!.slice(0, 1);
    (deck.notes[0]!.scheduling![0] as unknown as Record<string, unknown>).reviews = [
      {
        rating: 3,
        stateBefore: "review",
        stability: 9,
        difficulty: 5,
        elapsedDays: 6,
        scheduledDays: 9,
        durationMs: 4000,
        reviewedAt: "2026-03-28T10:00:00.000Z",
      },
      { rating: 9, reviewedAt: "2026-03-28T10:00:00.000Z" },
    ];
    const bilan = await importParsedDeck(await readDeckFile(fichier("deck.json", JSON.stringify(deck))));
    expect(bilan).toMatchObject({ cards: 2, cartesEtudiees: 1, revisions: 1 });
    await flushLocalWrites();
    const cartes = sqlite3(
      base,
      `SELECT c.id, template_index, state, due, stability, reps, lapses, last_review FROM cards c JOIN notes n ON c.note_id = n.id WHERE n.deck_id = '${bilan.deckId}' ORDER BY template_index`,
    );
    expect(cartes.map(({ id: _, ...c }) => c)).toEqual([
      {
        template_index: 0,
        state: "review",
        due: "2026-04-10T02:00:00.000Z",
        stability: 11.5,
        reps: 4,
        lapses: 1,
        last_review: "2026-03-28T10:00:00.000Z",
      },
      {
        template_index: 1,
        state: "new",
        due: "2026-03-29T08:00:00.000Z",
        stability: null,
        reps: 0,
        lapses: 0,
        last_review: null,
      },
    ]);
    await resetDeckProgress(bilan.deckId);
    await flushLocalWrites();
    expect(sqlite3(base, `SELECT DISTINCT state FROM cards WHERE id = '${cartes[0]!.id}'`)).toEqual([
      { state: "new" },
    ]);
    expect(
      compteEnBase(base, `SELECT count(*) AS n FROM review_logs WHERE card_id = '${cartes[0]!.id}'`),
    ).toBe(0);
  });

  it("counts rejected notes by reason and imports the rest", async () => {
    const deck = JSON.stringify({
      format: "vantrel-deck",
      version: 1,
      deck: { name: "Mêlé" },
      notes: [
        { type: "basic", fields: { front: "ok", back: "x" } },
        { type: "cloze", fields: { text: "sans trou" } },
        { type: "cloze", fields: { text: "sans trou non plus" } },
        { type: "basic", fields: { back: "seul" } },
        { type: "quiz", fields: { front: "q" } },
      ],
    });
    const bilan = await importDeckFile(fichier("m.json", deck));
    expect(bilan.notes).toBe(1);
    expect(bilan.skipped).toEqual([
      { reason: "cloze sans aucun trou {{c1::…}}", count: 2 },
      { reason: "carte sans recto", count: 1 },
      { reason: "type de carte inconnu (quiz)", count: 1 },
    ]);
  });
});

describe("deck folders in the vault", () => {
  it("writes two same-named images apart, and a rename moves the folder", async () => {
    await writeRow("decks", "d", { name: "Foie" });
    // Older keys whose files end with the same name.
    ecrireDansLeCoffre("_Images/hors-ligne-un-schema.png", PNG);
    ecrireDansLeCoffre("_Images/hors-ligne-deux-schema.png", AUTRE_PNG);
    await upsertFlashNote("n1", "d", "basic", { front: img("local:un/schema.png") });
    vi.setSystemTime(new Date("2026-03-29T08:00:01.000Z"));
    await upsertFlashNote("n2", "d", "basic", { front: img("local:deux/schema.png") });
    const ecrit = await writeDeckFolder("d");
    expect(ecrit).toMatchObject({ dir: "Decks/Sans matière/Foie", manquantes: [], fichiers: 3 });
    const dossier = "Sans matière/Foie";
    expect(liste("Decks")).toEqual([
      `${dossier}/deck.json`,
      `${dossier}/media/schema-2.png`,
      `${dossier}/media/schema.png`,
    ]);
    expect(readFileSync(join(coffre, "Decks", dossier, "media/schema-2.png"))).toEqual(
      Buffer.from(AUTRE_PNG),
    );
    const deck = JSON.parse(readFileSync(join(coffre, "Decks", dossier, "deck.json"), "utf8")) as {
      notes: { fields: { front: string } }[];
    };
    expect(deck.notes.map((n) => /src="([^"]+)"/.exec(n.fields.front)?.[1])).toEqual([
      "media/schema.png",
      "media/schema-2.png",
    ]);
    await renameDeck("d", "Foie et voies biliaires");
    expect(await writeDeckFolder("d")).toMatchObject({ fichiers: 3 });
    expect(liste("Decks")).toEqual([
      "Sans matière/Foie et voies biliaires/deck.json",
      "Sans matière/Foie et voies biliaires/media/schema-2.png",
      "Sans matière/Foie et voies biliaires/media/schema.png",
    ]);
    expect(await lireDossiersDeDecks()).toEqual({ d: "Decks/Sans matière/Foie et voies biliaires" });
    // Written again unchanged: the images are not rewritten.
    expect(await writeDeckFolder("d")).toMatchObject({ fichiers: 1 });
  });

  it("never removes a file it did not write: loose deck file, a student's files, a rename by case", async () => {
    // A loose deck file and a deck folder holding the student's own files.
    const deckDuDossier = JSON.stringify({
      format: "vantrel-deck",
      version: 1,
      deck: { name: "Perso" },
      media: ["a.png"],
      notes: [{ type: "basic", fields: { front: '<img src="media/a.png">' } }],
    });
    ecrireDansLeCoffre(
      "Decks/deck.json",
      JSON.stringify({
        format: "vantrel-deck",
        version: 1,
        deck: { name: "Rein" },
        notes: [{ type: "basic", fields: { front: "q" } }],
      }),
    );
    ecrireDansLeCoffre("Decks/Perso/deck.json", deckDuDossier);
    ecrireDansLeCoffre("Decks/Perso/media/a.png", PNG);
    ecrireDansLeCoffre("Decks/Perso/mes notes.txt", "à moi");
    ecrireDansLeCoffre("Decks/Perso/media/brouillon.png", AUTRE_PNG);
    await writeRow("decks", "foie", { name: "Foie" });
    await upsertFlashNote("nf", "foie", "basic", { front: "q" });

    const aGarder = ["Perso/media/brouillon.png", "Perso/mes notes.txt", "deck.json"];
    const avant = liste("Decks");
    expect(avant).toEqual(expect.arrayContaining(aGarder));

    await retenirLesDecksDejaEcrits();
    for (let i = 0; i < 3; i++) {
      await importDecksFolder();
      await passeDeProjection();
    }
    expect(
      localDB
        .getAllSync("decks")
        .map((d) => d.name)
        .sort(),
    ).toEqual(["Foie", "Perso", "Rein"]);
    expect(liste("Decks")).toEqual(expect.arrayContaining(aGarder));
    expect(await lireArchivesVues()).toEqual(
      new Set([`Decks/deck.json|${statSync(join(coffre, "Decks/deck.json")).size}`]),
    );

    // A rename by case on a disk that ignores case: both names are one folder.
    renameSync(join(coffre, "Decks/Sans matière/Foie"), join(coffre, "Decks/Sans matière/foie"));
    symlinkSync("foie", join(coffre, "Decks/Sans matière/Foie"));
    await renameDeck("foie", "foie");
    await passeDeProjection();
    expect(existsSync(join(coffre, "Decks/Sans matière/foie/deck.json"))).toBe(true);

    // Deleting every deck removes only what the program wrote.
    for (const deck of localDB.getAllSync("decks")) await deleteDeck(deck.id);
    await passeDeProjection();
    expect(liste("Decks").filter((f) => !f.startsWith("Sans matière/Foie"))).toEqual(aGarder);
  });

  it("does not import a shared archive again while a deck of that name exists, and marks it seen", async () => {
    const { deckId } = await deckAvecImages();
    await shareDeck(deckId);
    await renameDeck(deckId, "REIN");
    expect(await findDeckFilesToImport()).toEqual([]);
    expect(await importDecksFolder()).toEqual({ importes: 0, ignores: [], erreurs: [] });
    expect([...(await lireArchivesVues())]).toEqual([
      expect.stringMatching(/^Decks\/Rein\.orbilane\.zip\|\d+$/),
    ]);
  });

  it("offers a file whose import failed again, with its failure, and does not mark it seen", async () => {
    ecrireDansLeCoffre("Decks/P1/S1/Cardio/abîmé.orbilane.zip", zipSync({ "x.txt": strToU8("x") }));
    const bilan = await importDecksFolder();
    expect(bilan.erreurs).toEqual(["abîmé : archive sans deck.json"]);
    expect(await lireArchivesVues()).toEqual(new Set());
    expect(await findDeckFilesToImport()).toMatchObject([
      {
        rel: "Decks/P1/S1/Cardio/abîmé.orbilane.zip",
        nom: "abîmé",
        archive: true,
        libelle: "Cardio",
        nouveau: true,
        echec: "archive sans deck.json",
      },
    ]);
  });
});
