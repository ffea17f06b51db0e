// Flashcard operations through the real store against the real host
// (`orbilane --serve`): what they write is checked in the vault's SQLite file
// with the `sqlite3` shell. Clock set by hand, TZ=Europe/Paris.
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { sqlite3 } from "../../essais/hoteEssai";
import { carteEnBase, hoteDuFichier, nouveauCoffre } from "../../essais/coffreEssai";
import {
  ecouterChangement,
  flushLocalWrites,
  localDB,
  observerLesEcritures,
  type WriteOp,
} from "../../store/localDB";
import { writeRow } from "../../store/ecriture";
import { updateFlashNoteFields, upsertFlashNote } from "./notesFlash";
import { reviewCardLocal, undoReviewLocal } from "./revision";
import {
  etalerLeRetard,
  nextDueLocal,
  repartirDeZero,
  reporterEcheances,
  suspendCardLocal,
  suspendNoteLocal,
} from "./cartes";
import { saveStudySettings, studySettingsFor } from "./reglages";
import { buildStudyQueueLocal, plafondsDuJourLocal } from "./file";
import { buryNoteForToday, unburyNote } from "./enterrees";

const hote = hoteDuFichier();
let base: string;

const horloge = (iso: string) => vi.setSystemTime(new Date(iso));

async function deckAvecNotes(deckId: string, n: number, type = "basic"): Promise<string[]> {
  await writeRow("decks", deckId, { name: deckId });
  const cartes: string[] = [];
  for (let i = 0; i < n; i++) {
    await upsertFlashNote(`${deckId}-n${i}`, deckId, type, { front: `q${i}`, back: `r${i}` });
    cartes.push(...cartesDeLaNote(`${deckId}-n${i}`));
  }
  return cartes;
}

function cartesDeLaNote(noteId: string): string[] {
  return localDB
    .getAllSync("cards")
    .filter((c) => c.note_id === noteId)
    .sort((a, b) => Number(a.template_index) - Number(b.template_index))
    .map((c) => c.id);
}

const journauxEnBase = (id: string) => sqlite3(base, `SELECT * FROM review_logs WHERE card_id = '${id}'`);

beforeEach(async () => {
  vi.useFakeTimers({ toFake: ["Date"] });
  horloge("2026-03-29T08:00:00.000Z");
  observerLesEcritures(null);
  ({ base } = await nouveauCoffre(hote()));
});
afterEach(async () => {
  // The next vault must not receive this one's writes.
  await flushLocalWrites();
  vi.useRealTimers();
});

describe("rating a card", () => {
  it("persists the card and its review log as one change; undo restores both", async () => {
    const [carte] = await deckAvecNotes("k", 1);
    await flushLocalWrites();
    const avant = carteEnBase(base, carte!);
    const lots: WriteOp[][] = [];
    observerLesEcritures((ops) => void lots.push(ops));
    let evenements = 0;
    const arreter = ecouterChangement(() => (evenements += 1));

    horloge("2026-03-29T09:00:00.000Z");
    const resultat = await reviewCardLocal(carte!, 3, 4321.4);
    expect(resultat).toMatchObject({
      state: "learning",
      due: "2026-03-29T09:10:00.000Z",
      isLeech: false,
      misDeCote: false,
    });
    await flushLocalWrites();
    expect(carteEnBase(base, carte!)).toMatchObject({
      state: "learning",
      due: "2026-03-29T09:10:00.000Z",
      reps: 1,
      lapses: 0,
      last_review: "2026-03-29T09:00:00.000Z",
      is_leech: 0,
      suspended: 0,
    });
    expect(journauxEnBase(carte!)).toEqual([
      expect.objectContaining({
        id: resultat!.undo.logId,
        rating: 3,
        state_before: "new",
        duration_ms: 4321,
        elapsed_days: 0,
        scheduled_days: 0,
        reviewed_at: "2026-03-29T09:00:00.000Z",
      }),
    ]);
    expect(lots.map((ops) => ops.map((op) => `${op.kind}:${op.table}`))).toEqual([
      ["put:cards", "put:review_logs"],
    ]);
    expect(evenements).toBe(1);

    await undoReviewLocal(resultat!.undo);
    await flushLocalWrites();
    arreter();
    const { updated_at: _a, ...attendu } = avant!;
    const { updated_at: _b, ...restauree } = carteEnBase(base, carte!)!;
    expect(restauree).toEqual(attendu);
    expect(journauxEnBase(carte!)).toEqual([]);
  });

  it("does nothing for a card that is gone, and undo then only deletes the log", async () => {
    const [carte] = await deckAvecNotes("k", 1);
    const { undo } = (await reviewCardLocal(carte!, 1, null))!;
    await suspendCardLocal(carte!, true);
    localDB.delete("cards", carte!);
    expect(await reviewCardLocal(carte!, 3)).toBeNull();
    expect(await suspendCardLocal(carte!, false)).toBe(false);
    expect(await repartirDeZero(carte!)).toBe(false);
    await undoReviewLocal(undo);
    await flushLocalWrites();
    expect(carteEnBase(base, carte!)).toBeUndefined();
    expect(journauxEnBase(carte!)).toEqual([]);
  });
});

describe("today's caps", () => {
  // 29 March 2026: Paris goes from UTC+1 to UTC+2. Local midnight of the
  // 29th is 23:00 UTC on the 28th; that of the 30th is 22:00 UTC on the 29th.
  it("count today's ratings from local midnight and restart at the next one", async () => {
    horloge("2026-03-28T20:00:00.000Z");
    const cartes = await deckAvecNotes("k", 6);
    await saveStudySettings(null, { nouvellesParJour: 2, revisionsParJour: null });
    await flushLocalWrites();
    expect(
      sqlite3(base, `SELECT deck_id, new_per_day, reviews_per_day, target_retention FROM study_config`),
    ).toEqual([{ deck_id: null, new_per_day: 2, reviews_per_day: null, target_retention: 0.9 }]);

    const nouvellesServies = async () =>
      (await buildStudyQueueLocal({ deckId: "k", sansEnterrement: true })).filter(
        (item) => localDB.getSync("cards", item.cardId)?.state === "new",
      ).length;

    horloge("2026-03-28T22:59:00.000Z"); // 23:59 on the 28th
    await reviewCardLocal(cartes[0]!, 3);
    horloge("2026-03-28T22:59:30.000Z");
    expect(await nouvellesServies()).toBe(1);

    horloge("2026-03-28T23:01:00.000Z"); // 00:01 on the 29th: a new day
    expect(await nouvellesServies()).toBe(2);
    await reviewCardLocal(cartes[1]!, 3);
    await reviewCardLocal(cartes[2]!, 4);

    for (const [instant, servies, retenues] of [
      ["2026-03-29T12:00:00.000Z", 0, 3],
      ["2026-03-29T21:59:59.999Z", 0, 3], // 23:59:59 on the 29th
      ["2026-03-29T22:00:00.000Z", 2, 1], // midnight of the 30th
    ] as const) {
      horloge(instant);
      expect([instant, await nouvellesServies(), plafondsDuJourLocal("k").nouvellesRetenues]).toEqual([
        instant,
        servies,
        retenues,
      ]);
    }
  });

  it("keeps a card rated today out of a normal queue, and buried notes out until unburied", async () => {
    const [a, b] = await deckAvecNotes("k", 2);
    const file = async (options = {}) =>
      (await buildStudyQueueLocal({ deckId: "k", ...options })).map((i) => i.cardId).sort();
    await reviewCardLocal(a!, 1);
    horloge("2026-03-29T08:10:00.000Z");
    expect(await file()).toEqual([b]);
    expect(await file({ sansEnterrement: true })).toEqual([a, b].sort());

    await buryNoteForToday("k-n1");
    await flushLocalWrites();
    expect(JSON.parse(String(sqlite3(base, `SELECT v FROM _meta WHERE k = 'enterrees'`)[0]?.v))).toEqual({
      jour: "2026-03-29",
      noteIds: ["k-n1"],
    });
    expect(await file()).toEqual([]);
    horloge("2026-03-29T22:00:00.000Z"); // the next day in Paris: nothing buried, nothing rated
    expect(await file()).toEqual([a, b].sort());
    horloge("2026-03-29T08:20:00.000Z");
    await unburyNote("k-n1");
    expect(await file()).toEqual([b]);
  });
});

describe("card operations", () => {
  it("write several cards as one bulk and one change event, and reach the database", async () => {
    const cartes = await deckAvecNotes("k", 10);
    const lots: WriteOp[][] = [];
    observerLesEcritures((ops) => void lots.push(ops));
    let evenements = 0;
    const arreter = ecouterChangement(() => (evenements += 1));
    // Ten overdue reviews, one day apart from the 10th to the 19th.
    for (const [i, id] of cartes.entries()) {
      await writeRow("cards", id, {
        state: "review",
        reps: 3,
        stability: 10,
        difficulty: 5,
        due: `2026-03-${String(10 + i).padStart(2, "0")}T07:00:00.000Z`,
      });
    }
    lots.length = 0;
    evenements = 0;

    expect(await etalerLeRetard({ deckId: "k" }, 3)).toBe(10);
    expect(lots.map((ops) => ops.length)).toEqual([10]);
    expect(evenements).toBe(1);
    await flushLocalWrites();
    // 4 stay due now, 4 tomorrow and 2 the day after, at the same local time
    // (10:00, after the change to summer time).
    expect(
      sqlite3(base, `SELECT due, count(*) AS n FROM cards GROUP BY due ORDER BY due`).map((r) => [
        r.due,
        r.n,
      ]),
    ).toEqual([
      ["2026-03-29T08:00:00.000Z", 4],
      ["2026-03-30T08:00:00.000Z", 4],
      ["2026-03-31T08:00:00.000Z", 2],
    ]);
    expect(nextDueLocal("k")).toEqual({ nextDue: "2026-03-30T08:00:00.000Z", scheduled: 6 });

    expect(await reporterEcheances({ deckId: "k" }, 0)).toBe(0);
    expect(await reporterEcheances({ deckId: "autre" }, 2)).toBe(0);
    expect(await suspendNoteLocal("k-n0", true)).toBe(1);
    expect(await suspendNoteLocal("k-n0", true)).toBe(0);
    expect(await reporterEcheances({}, 2)).toBe(9);
    expect(await repartirDeZero(cartes[1]!)).toBe(true);
    arreter();
    await flushLocalWrites();
    expect(
      sqlite3(
        base,
        `SELECT id, state, due, suspended FROM cards WHERE id IN ('${cartes[0]}', '${cartes[1]}')`,
      ),
    ).toEqual(
      expect.arrayContaining([
        { id: cartes[0], state: "review", due: "2026-03-29T08:00:00.000Z", suspended: 1 },
        { id: cartes[1], state: "new", due: "2026-03-29T08:00:00.000Z", suspended: 0 },
      ]),
    );
  });

  it("a deck's own settings row reaches the database and replaces the general one", async () => {
    await deckAvecNotes("k", 1);
    await saveStudySettings("k", { exigence: 0.5, seuilMaudite: 1 });
    await flushLocalWrites();
    expect(studySettingsFor("k")).toMatchObject({ exigence: 0.7, seuilMaudite: 2, nouvellesParJour: 20 });
    expect(studySettingsFor(null)).toMatchObject({ exigence: 0.9, seuilMaudite: 8 });
    expect(sqlite3(base, `SELECT deck_id, target_retention, leech_threshold FROM study_config`)).toEqual([
      { deck_id: "k", target_retention: 0.7, leech_threshold: 2 },
    ]);
  });
});

describe("a note's cards follow its fields", () => {
  it("removing c1 of c1–c3 deletes the card of index 2; the others keep their history", async () => {
    await writeRow("decks", "k", { name: "k" });
    await upsertFlashNote("n", "k", "cloze", { text: "{{c1::a}} {{c2::b}} {{c3::c}}" });
    const [c0, c1, c2] = cartesDeLaNote("n");
    await reviewCardLocal(c0!, 3);
    await updateFlashNoteFields("n", { text: "{{c2::b}} {{c3::c}}" });
    await flushLocalWrites();
    expect(
      sqlite3(base, `SELECT id, template_index, reps FROM cards WHERE note_id = 'n' ORDER BY template_index`),
    ).toEqual([
      { id: c0, template_index: 0, reps: 1 },
      { id: c1, template_index: 1, reps: 0 },
    ]);
    expect(localDB.getSync("cards", c2!)).toBeUndefined();
    await updateFlashNoteFields("n", { text: "{{c2::b}} {{c3::c}} {{c5::e}}" });
    await flushLocalWrites();
    expect(
      sqlite3(base, `SELECT template_index FROM cards WHERE note_id = 'n' ORDER BY template_index`),
    ).toEqual([{ template_index: 0 }, { template_index: 1 }, { template_index: 2 }]);
  });
});
