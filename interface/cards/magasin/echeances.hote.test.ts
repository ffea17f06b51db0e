// Deck deadlines through the real store against the real host
// (`orbilane --serve`): the `deck_deadlines` and `cards` rows are read back
// from the vault's SQLite file. Clock set by hand, TZ=Europe/Paris.
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { sqlite3 } from "../../essais/hoteEssai";
import { hoteDuFichier, nouveauCoffre } from "../../essais/coffreEssai";
import { flushLocalWrites, localDB } from "../../store/localDB";
import { writeRow } from "../../store/ecriture";
import { upsertFlashNote } from "./notesFlash";
import { saveStudySettings } from "./reglages";
import {
  applyAllDeadlines,
  caseExamenCochee,
  deckDeadlineDates,
  enregistrerEcheanceDExamen,
  indiceExamen,
  listDeadlines,
  pullForwardBeforeLocal,
  removeDeadline,
  setDeadline,
} from "./echeances";

const hote = hoteDuFichier();
let base: string;

// Studied cards of a deck, due on 10 April + i days at 10:00 in Paris.
async function deckEnRetard(deckId: string, n: number): Promise<string[]> {
  await writeRow("decks", deckId, { name: deckId });
  const cartes: string[] = [];
  for (let i = 0; i < n; i++) {
    await upsertFlashNote(`${deckId}-n${i}`, deckId, "basic", { front: `q${i}`, back: `r${i}` });
    const carte = localDB.getAllSync("cards").find((c) => c.note_id === `${deckId}-n${i}`)!;
    await writeRow("cards", carte.id, {
      state: "review",
      due: new Date(Date.UTC(2026, 3, 10 + i, 8)).toISOString(),
      stability: 12.5,
      difficulty: 5.25,
      elapsed_days: 4,
      scheduled_days: 12,
      reps: 3,
      lapses: 1,
      last_review: "2026-03-20T08:00:00.000Z",
    });
    cartes.push(carte.id);
  }
  return cartes;
}

const lignesEnBase = () =>
  sqlite3(
    base,
    "SELECT id, deck_id, cible_kind, cible_id, due_on, deleted_at FROM deck_deadlines ORDER BY id",
  );
const cartesEnBase = (ids: string[]) =>
  sqlite3(
    base,
    `SELECT * FROM cards WHERE id IN (${ids.map((id) => `'${id}'`).join(",")}) ORDER BY due DESC`,
  );

beforeEach(async () => {
  vi.useFakeTimers({ toFake: ["Date"] });
  // Thursday 26 March 2026, 10:00 in Paris; clocks go forward on Sunday 29.
  vi.setSystemTime(new Date("2026-03-26T09:00:00.000Z"));
  ({ base } = await nouveauCoffre(hote()));
});
afterEach(async () => {
  await flushLocalWrites();
  vi.useRealTimers();
});

describe("deadline rows in the database", () => {
  it("sets one row per kind and target, updates it in place, and removes it", async () => {
    await writeRow("decks", "k", { name: "k" });
    await setDeadline("deck", "k", "2026-04-02");
    await setDeadline("examen", "evt", "2026-04-02");
    await flushLocalWrites();
    const [deck, examen] = [...lignesEnBase()].sort((a, b) =>
      String(a.cible_kind).localeCompare(String(b.cible_kind)),
    );
    expect(deck).toMatchObject({
      deck_id: "k",
      cible_kind: "deck",
      cible_id: "k",
      due_on: "2026-04-02",
      deleted_at: null,
    });
    expect(examen).toMatchObject({
      deck_id: null,
      cible_kind: "examen",
      cible_id: "evt",
      due_on: "2026-04-02",
    });
    expect(deck!.id).toMatch(/^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/);

    await setDeadline("deck", "k", "2026-04-09");
    await flushLocalWrites();
    expect(lignesEnBase().filter((l) => l.cible_kind === "deck")).toEqual([
      { ...deck, due_on: "2026-04-09" },
    ]);
    expect(deckDeadlineDates()).toEqual(new Map([["k", "2026-04-09"]]));

    await removeDeadline("deck", "k");
    await flushLocalWrites();
    expect(lignesEnBase()).toEqual([examen]);
    expect(listDeadlines()).toEqual([
      { id: examen!.id, portee: "examen", cibleId: "evt", date: "2026-04-02" },
    ]);
  });
});

describe("bringing cards forward", () => {
  it("writes only `due`, at 04:00 local, within the review cap; running again changes nothing", async () => {
    await saveStudySettings(null, { revisionsParJour: 1 });
    const cartes = await deckEnRetard("k", 4);
    await flushLocalWrites();
    const avant = cartesEnBase(cartes);

    const resultat = await pullForwardBeforeLocal(["k"], "2026-03-29");
    expect(resultat).toEqual({
      avancees: 3,
      refusees: 1,
      joursRestants: 3,
      parJour: 1,
      neuves: 0,
      neuvesParJour: 0,
      tenable: false,
    });
    await flushLocalWrites();
    const apres = cartesEnBase(cartes);
    // Friday and Saturday on winter time, Sunday 29 on summer time.
    expect(apres.map((c) => c.due)).toEqual([
      "2026-04-10T08:00:00.000Z",
      "2026-03-29T02:00:00.000Z",
      "2026-03-28T03:00:00.000Z",
      "2026-03-27T03:00:00.000Z",
    ]);
    const sansDate = (l: Record<string, unknown>) => {
      const { due: _d, updated_at: _u, ...reste } = l;
      return reste;
    };
    const parId = new Map(avant.map((l) => [l.id, l]));
    for (const ligne of apres) expect(sansDate(ligne)).toEqual(sansDate(parId.get(ligne.id)!));

    await setDeadline("deck", "k", "2026-03-29");
    await applyAllDeadlines();
    await flushLocalWrites();
    expect(cartesEnBase(cartes)).toEqual(apres);
  });
});

describe("exam deadlines", () => {
  it("saving a ticked exam sets and applies its deadline; the deadline follows the exam; unticking removes it", async () => {
    await saveStudySettings(null, { revisionsParJour: null });
    const cartes = await deckEnRetard("k", 2);
    await writeRow("decks", "k", { subject_id: "m" });
    // Sunday 29 March, 00:30 in Paris.
    const evenement = { id: "exam", is_exam: true, subject_id: "m", starts_at: "2026-03-28T23:30:00.000Z" };
    await writeRow("calendar_events", evenement.id, { ...evenement, title: "Partiel" });
    expect(caseExamenCochee(null)).toBe(true);
    expect(caseExamenCochee(evenement.id)).toBe(false);
    expect(indiceExamen("m", "2026-03-29")).toContain("1 paquet qui reviendraient après le 29 mars");

    expect(await enregistrerEcheanceDExamen(evenement, true, false)).toMatchObject({
      avancees: 2,
      joursRestants: 3,
    });
    await flushLocalWrites();
    expect(lignesEnBase()).toEqual([
      expect.objectContaining({
        deck_id: null,
        cible_kind: "examen",
        cible_id: "exam",
        due_on: "2026-03-29",
      }),
    ]);
    // One a day from tomorrow, the card due last first.
    expect(cartesEnBase(cartes).map((c) => [c.note_id, c.due])).toEqual([
      ["k-n0", "2026-03-28T03:00:00.000Z"],
      ["k-n1", "2026-03-27T03:00:00.000Z"],
    ]);
    expect(caseExamenCochee(evenement.id)).toBe(true);

    // Moved to Friday 27 without saving the box again: the next application follows.
    await writeRow("calendar_events", evenement.id, { starts_at: "2026-03-27T08:00:00.000Z" });
    await applyAllDeadlines();
    await flushLocalWrites();
    expect(cartesEnBase(cartes).map((c) => c.due)).toEqual([
      "2026-03-27T03:00:00.000Z",
      "2026-03-27T03:00:00.000Z",
    ]);

    expect(await enregistrerEcheanceDExamen(evenement, false, true)).toBeNull();
    await flushLocalWrites();
    expect(lignesEnBase()).toEqual([]);
  });
});
