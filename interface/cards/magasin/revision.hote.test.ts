// A review session driven without its screen, over the real store against
// the real host (`orbilane --serve`): what each gesture writes is read back
// from the vault's SQLite file with the `sqlite3` shell. Clock set by hand
// on the day Paris moves its clocks forward; TZ=Europe/Paris.
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { sqlite3 } from "../../essais/hoteEssai";
import { carteEnBase, compteEnBase, hoteDuFichier, nouveauCoffre } from "../../essais/coffreEssai";
import { flushLocalWrites, localDB } from "../../store/localDB";
import { writeRow } from "../../store/ecriture";
import { upsertFlashNote } from "./notesFlash";
import { api } from "../../shell/api";
import { saveStudySettings } from "./reglages";
import { buildStudyQueueLocal } from "./file";
import { lireEnterrees } from "./enterrees";
import { SeanceDeRevision } from "../revision/controleur";
import { dependancesDuMagasin } from "./dependancesDeSeance";
import { carteCourante, estTerminee } from "../revision/seance";

const hote = hoteDuFichier();
let base: string;

const horloge = (iso: string) => vi.setSystemTime(new Date(iso));
const plusTard = (minutes: number) => vi.setSystemTime(new Date(Date.now() + minutes * 60_000));

// Notes written one minute apart, so that the writing order is known.
async function deck(notes: [string, string][]): Promise<void> {
  await writeRow("decks", "d", { name: "Deck" });
  for (const [id, type] of notes) {
    await upsertFlashNote(id, "d", type, { front: `q-${id}`, back: `r-${id}` });
    plusTard(1);
  }
}

async function ouvrir(): Promise<SeanceDeRevision> {
  const seance = new SeanceDeRevision({ genre: "deck", deckId: "d" }, null, dependancesDuMagasin());
  await seance.ouvrir();
  await seance.calme();
  return seance;
}

async function noter(seance: SeanceDeRevision, note: 1 | 2 | 3 | 4): Promise<void> {
  seance.reveler();
  seance.noter(note);
  await seance.calme();
}

const noteCourante = (seance: SeanceDeRevision) => carteCourante(seance.seance)?.noteId;
const notesDeLaFile = (seance: SeanceDeRevision) => seance.seance.file.map((i) => i.noteId);

beforeEach(async () => {
  vi.useFakeTimers({ toFake: ["Date"] });
  horloge("2026-03-29T07:00:00.000Z");
  ({ base } = await nouveauCoffre(hote()));
  await saveStudySettings(null, { ordreSeance: "redaction" });
});
afterEach(async () => {
  await flushLocalWrites();
  vi.useRealTimers();
});

describe("a review session over the store", () => {
  it("stores each rating (card and log); undo writes the card back as it was and drops the log", async () => {
    await deck([
      ["a", "basic"],
      ["b", "basic"],
    ]);
    const seance = await ouvrir();
    const carte = carteCourante(seance.seance)!.cardId;
    await flushLocalWrites();
    const avant = carteEnBase(base, carte);
    horloge("2026-03-29T08:00:00.000Z");
    await noter(seance, 2);
    await flushLocalWrites();
    expect(carteEnBase(base, carte)).toMatchObject({
      state: "learning",
      due: "2026-03-29T08:05:00.000Z",
      reps: 1,
    });
    expect(sqlite3(base, "SELECT card_id, rating, state_before FROM review_logs")).toEqual([
      { card_id: carte, rating: 2, state_before: "new" },
    ]);
    expect(seance.seance).toMatchObject({ notees: 1, position: 1 });

    await seance.annuler();
    await flushLocalWrites();
    // Every column as before; only the row's version moved on.
    expect(carteEnBase(base, carte)).toEqual({
      ...avant,
      updated_at: expect.stringMatching(/^2026-03-29T08:00/),
    });
    expect(compteEnBase(base, "SELECT count(*) AS n FROM review_logs")).toBe(0);
    expect(seance.seance).toMatchObject({ notees: 0, position: 0, reponseVisible: true, annulations: [] });
  });

  it("never shows a card rated Encore again, even once its step falls due", async () => {
    await saveStudySettings(null, { enterrerLesSoeurs: false });
    await deck([
      ["a", "basic"],
      ["b", "basic"],
    ]);
    const seance = await ouvrir();
    expect(notesDeLaFile(seance)).toEqual(["a", "b"]);
    await noter(seance, 1);
    plusTard(3);
    // The queue itself would serve it again now.
    expect((await buildStudyQueueLocal({ deckId: "d" })).map((i) => i.noteId)).toEqual(["a", "b"]);
    await noter(seance, 3);
    expect(notesDeLaFile(seance)).toEqual(["a", "b"]);
    expect(estTerminee(seance.seance)).toBe(true);
    // "a" is due again, "b" is not yet.
    expect(seance.etat().fin?.prochaine.scheduled).toBe(1);
  });

  it("'Les réviser quand même' brings the buried sibling, never a card already shown", async () => {
    await deck([
      ["r", "basic_reversed"],
      ["a", "basic"],
    ]);
    const seance = await ouvrir();
    expect(notesDeLaFile(seance)).toEqual(["r", "a"]);
    const montree = carteCourante(seance.seance)!.cardId;
    await noter(seance, 1);
    await noter(seance, 3);
    expect(estTerminee(seance.seance)).toBe(true);
    expect(seance.etat().fin?.plafonds.soeursEnterrees).toBe(1);
    // The card rated Encore falls due again before the learner asks.
    plusTard(3);
    await seance.lesReviserQuandMeme();
    await seance.calme();
    expect(notesDeLaFile(seance)).toEqual(["r"]);
    expect(carteCourante(seance.seance)!.cardId).not.toBe(montree);
    expect(seance.seance).toMatchObject({ notees: 2, position: 0, sansEnterrement: true });
  });

  it("asks for the next batch on moving to the second of nine cards", async () => {
    await deck(Array.from({ length: 9 }, (_, i): [string, string] => [`n${i}`, "basic"]));
    const seance = await ouvrir();
    expect(seance.seance).toMatchObject({ epuisee: false, position: 0 });
    expect(seance.seance.file).toHaveLength(9);
    await noter(seance, 3);
    // The further batch held only cards already fetched.
    expect(seance.seance).toMatchObject({ epuisee: true, position: 1 });
    expect(seance.seance.file).toHaveLength(9);
  });

  it("buries a note for today (all its cards from here on) and unburies it on undo", async () => {
    await saveStudySettings(null, { enterrerLesSoeurs: false });
    await deck([
      ["a", "basic"],
      ["b", "basic_reversed"],
      ["c", "basic"],
    ]);
    const seance = await ouvrir();
    expect(notesDeLaFile(seance)).toEqual(["a", "b", "b", "c"]);
    await noter(seance, 3);
    seance.enterrer();
    await seance.calme();
    expect(notesDeLaFile(seance)).toEqual(["a", "c"]);
    expect(noteCourante(seance)).toBe("c");
    await flushLocalWrites();
    expect(sqlite3(base, "SELECT v FROM _meta WHERE k = 'enterrees'")).toEqual([
      { v: JSON.stringify({ jour: "2026-03-29", noteIds: ["b"] }) },
    ]);
    expect((await buildStudyQueueLocal({ deckId: "d" })).map((i) => i.noteId)).toEqual(["c"]);

    await seance.annuler();
    expect(notesDeLaFile(seance)).toEqual(["a", "b", "b", "c"]);
    expect(seance.seance.position).toBe(1);
    expect(await lireEnterrees()).toEqual({ jour: "2026-03-29", noteIds: [] });
  });

  it("sets a card aside and puts it back on undo", async () => {
    await deck([
      ["a", "basic"],
      ["b", "basic"],
    ]);
    const seance = await ouvrir();
    const carte = carteCourante(seance.seance)!.cardId;
    seance.mettreDeCote();
    await seance.calme();
    await flushLocalWrites();
    expect(carteEnBase(base, carte)).toMatchObject({ suspended: 1 });
    expect(noteCourante(seance)).toBe("b");
    await seance.annuler();
    await flushLocalWrites();
    expect(carteEnBase(base, carte)).toMatchObject({ suspended: 0 });
    expect(noteCourante(seance)).toBe("a");
  });

  it("deletes the note with all its cards, counting the live ones though burying queued only one", async () => {
    await deck([
      ["a", "basic"],
      ["b", "basic_reversed"],
    ]);
    const seance = await ouvrir();
    expect(notesDeLaFile(seance)).toEqual(["a", "b"]);
    await noter(seance, 3);
    expect(seance.cartesASupprimer("b")).toBe(2);
    await seance.supprimer("b");
    await seance.calme();
    await flushLocalWrites();
    expect(seance.seance.flash).toEqual({ genre: "supprimee", n: 2 });
    expect(compteEnBase(base, "SELECT count(*) AS n FROM cards WHERE note_id = 'b'")).toBe(0);
    expect(compteEnBase(base, "SELECT count(*) AS n FROM notes WHERE id = 'b'")).toBe(0);
    expect(estTerminee(seance.seance)).toBe(true);
    // The rating of "a" is still there to take back.
    expect(seance.seance.annulations).toHaveLength(1);
  });

  it("a rating of a card deleted meanwhile stores nothing and pushes no undo entry", async () => {
    await deck([
      ["a", "basic"],
      ["b", "basic"],
    ]);
    const seance = await ouvrir();
    await api.deleteNote("a");
    await noter(seance, 3);
    await flushLocalWrites();
    expect(compteEnBase(base, "SELECT count(*) AS n FROM review_logs")).toBe(0);
    expect(seance.seance.annulations).toEqual([]);
    expect(noteCourante(seance)).toBe("b");
  });
});
