import { beforeEach, describe, expect, it, vi } from "vitest";
import { suspendCardEcritures, suspendNoteEcritures } from "./suspension";
import { repartirDeZeroEcritures } from "./repartir";
import { nextDue } from "./prochaineEcheance";
import { comptesParTranche, difficultyBand, ecrireFiltreTranches, lireFiltreTranches } from "./tranches";
import { ajouterCarte, ajouterDeck, ajouterNote, carteRevue, donneesVides } from "../essais/jeuDEssaiCartes";

const MAINTENANT = new Date("2026-10-25T09:00:00.000Z"); // the day clocks go back in Paris

beforeEach(() => {
  vi.useFakeTimers();
  vi.setSystemTime(MAINTENANT);
});

describe("suspending and resetting", () => {
  it("suspends one card, or the cards of a note whose flag differs; missing cards report so", () => {
    const d = donneesVides();
    const deck = ajouterDeck(d);
    const note = ajouterNote(d, deck.id);
    const a = ajouterCarte(d, note.id);
    const b = ajouterCarte(d, note.id, { suspended: true });
    ajouterCarte(d, note.id, { deleted_at: "2026-01-01T00:00:00.000Z" });
    expect(suspendCardEcritures(d, a.id, true)).toEqual([
      { kind: "put", table: "cards", id: a.id, patch: { suspended: true } },
    ]);
    expect(suspendCardEcritures(d, "absente", true)).toBeNull();
    expect(suspendNoteEcritures(d, note.id, true).map((e) => e.kind === "put" && e.id)).toEqual([a.id]);
    expect(suspendNoteEcritures(d, note.id, false).map((e) => e.kind === "put" && e.id)).toEqual([b.id]);
  });

  it("repartirDeZero makes the card new again, due now", () => {
    const d = donneesVides();
    const carte = ajouterCarte(
      d,
      ajouterNote(d, ajouterDeck(d).id).id,
      carteRevue("2026-11-01T00:00:00.000Z", { is_leech: true, suspended: true, lapses: 9 }),
    );
    expect(repartirDeZeroEcritures(d, carte.id, new Date())).toEqual([
      {
        kind: "put",
        table: "cards",
        id: carte.id,
        patch: {
          state: "new",
          due: MAINTENANT.toISOString(),
          stability: null,
          difficulty: null,
          elapsed_days: 0,
          scheduled_days: 0,
          reps: 0,
          lapses: 0,
          last_review: null,
          is_leech: false,
          suspended: false,
        },
      },
    ]);
    expect(repartirDeZeroEcritures(d, "absente", new Date())).toBeNull();
  });
});

describe("nextDue", () => {
  it("gives the earliest future due of live unsuspended cards, and how many are scheduled", () => {
    const d = donneesVides();
    const deck = ajouterDeck(d);
    const autre = ajouterDeck(d);
    const n = ajouterNote(d, deck.id).id;
    ajouterCarte(d, n, carteRevue("2026-10-25T08:00:00.000Z"));
    ajouterCarte(d, n, carteRevue("2026-10-27T08:00:00.000Z"));
    ajouterCarte(d, n, carteRevue("2026-10-26T08:00:00.000Z"));
    ajouterCarte(d, n, carteRevue("2026-10-25T10:00:00.000Z", { suspended: true }));
    ajouterCarte(d, ajouterNote(d, autre.id).id, carteRevue("2026-10-25T09:30:00.000Z"));
    expect(nextDue(d, deck.id, new Date())).toEqual({
      nextDue: "2026-10-26T08:00:00.000Z",
      scheduled: 2,
    });
    expect(nextDue(d, null, new Date())).toEqual({ nextDue: "2026-10-25T09:30:00.000Z", scheduled: 3 });
    expect(nextDue(d, "vide", new Date())).toEqual({ nextDue: null, scheduled: 0 });
  });
});

describe("difficulty bands", () => {
  it.each([
    [{ state: "new", reps: 3, difficulty: 9 }, "nouvelle"],
    [{ state: "review", reps: 0, difficulty: 9 }, "nouvelle"],
    [{ state: "review", reps: 2, difficulty: 8 }, "tres_difficile"],
    [{ state: "review", reps: 2, difficulty: 6 }, "difficile"],
    [{ state: "learning", reps: 2, difficulty: 4 }, "moyenne"],
    [{ state: "review", reps: 2, difficulty: 3.99 }, "facile"],
    [{ state: "review", reps: 2, difficulty: null }, "facile"],
  ])("%j is %s", (carte, tranche) => {
    expect(difficultyBand(carte)).toBe(tranche);
  });

  it("reads and writes band filters in the fixed order", () => {
    expect(ecrireFiltreTranches(["difficile", "nouvelle", "x"])).toBe("nouvelle,difficile");
    expect([...lireFiltreTranches("difficile, facile")!]).toEqual(["difficile", "facile"]);
    expect(lireFiltreTranches("x,y")).toBeNull();
    expect(lireFiltreTranches("nouvelle,facile,moyenne,difficile,tres_difficile")).toBeNull();
  });

  it("counts the live unsuspended cards of the scope per band, and the due ones", () => {
    const d = donneesVides();
    const deck = ajouterDeck(d);
    const n = ajouterNote(d, deck.id).id;
    ajouterCarte(d, n);
    ajouterCarte(d, n, { due: "2026-11-01T00:00:00.000Z" });
    ajouterCarte(d, n, carteRevue("2026-10-01T00:00:00.000Z", { difficulty: 7 }));
    ajouterCarte(d, n, carteRevue("2026-10-01T00:00:00.000Z", { difficulty: 7, suspended: true }));
    ajouterCarte(d, ajouterNote(d, ajouterDeck(d).id).id);
    expect(comptesParTranche(d, { deckId: deck.id }, new Date())).toEqual({
      parTranche: { nouvelle: 2, facile: 0, moyenne: 0, difficile: 1, tres_difficile: 0 },
      parTrancheDues: { nouvelle: 1, facile: 0, moyenne: 0, difficile: 1, tres_difficile: 0 },
    });
  });
});
