// The all-decks queue read in due order from the store's index must serve
// exactly the cards the scan of every table serves: the same vaults read both
// ways, over a table of settings and options.
import { describe, expect, it } from "vitest";
import { buildStudyQueue, type QueueOptions } from "./build";
import {
  ajouterCarte,
  ajouterDeck,
  ajouterJournal,
  ajouterNote,
  ajouterReglages,
  donneesVides,
  indexDe,
  type Donnees,
} from "../../essais/jeuDEssaiCartes";
import type { StudyConfigRow } from "../lignes";

const MAINTENANT = new Date("2026-03-29T08:00:00.000Z"); // a daylight-saving day in Paris
const ETATS = ["new", "learning", "review", "relearning"] as const;

function hasard(graine: number): (n: number) => number {
  let x = graine;
  return (n) => {
    x = (x * 1103515245 + 12345) % 2147483648;
    return Math.floor((x / 2147483648) * n);
  };
}

// A small vault with everything the rules look at: deleted decks, notes and
// cards, suspended cards, several cards per note, cards without due time,
// ratings today and yesterday, buried notes. Due times are all different.
function coffre(graine: number, reglages: Partial<StudyConfigRow>): Donnees {
  const h = hasard(graine);
  const d = donneesVides();
  const decks = [
    ajouterDeck(d),
    ajouterDeck(d),
    ajouterDeck(d),
    ajouterDeck(d, { deleted_at: "2026-01-01T00:00:00.000Z" }),
  ];
  ajouterReglages(d, { deck_id: null, ...reglages });
  const minutes = Array.from({ length: 400 }, (_, i) => i * 37 - 6000).sort(() => h(3) - 1);
  const notes: string[] = [];
  for (let n = 0; n < 80; n++) {
    const note = ajouterNote(
      d,
      decks[h(4)]!.id,
      h(15) === 0 ? { deleted_at: "2026-01-01T00:00:00.000Z" } : {},
    );
    notes.push(note.id);
    const cartes = 1 + h(4);
    for (let i = 0; i < cartes; i++) {
      const etat = ETATS[h(4)]!;
      const due = minutes.pop()!;
      const carte = ajouterCarte(d, note.id, {
        template_index: i,
        state: etat,
        due: h(60) === 0 ? null : new Date(MAINTENANT.getTime() + due * 60_000).toISOString(),
        reps: etat === "new" ? 0 : 1 + h(5),
        difficulty: etat === "new" ? null : 1 + h(9),
        stability: etat === "new" ? null : 0.5 + h(40),
        suspended: h(10) === 0,
        deleted_at: h(20) === 0 ? "2026-01-01T00:00:00.000Z" : null,
      });
      if (h(8) === 0) {
        const aujourdhui = h(2) === 0;
        ajouterJournal(d, carte.id, {
          state_before: h(3) === 0 ? "new" : "review",
          reviewed_at: aujourdhui ? "2026-03-28T23:30:00.000Z" : "2026-03-28T22:30:00.000Z",
        });
      }
    }
  }
  d.enterrees = { jour: "2026-03-29", noteIds: notes.filter(() => h(12) === 0) };
  return d;
}

describe("the all-decks queue through the due-time index", () => {
  const reglages: [string, Partial<StudyConfigRow>][] = [
    ["defaults", {}],
    ["small caps", { new_per_day: 3, reviews_per_day: 5 }],
    ["no caps, burying off", { new_per_day: null, reviews_per_day: null, bury_siblings: false }],
    ["new cards only", { new_per_day: 12, reviews_per_day: 0, session_order: "redaction" }],
  ];
  const options: QueueOptions[] = [
    {},
    { cram: true },
    { sansEnterrement: true },
    { tranches: ["facile", "difficile"] },
    { tranches: ["nouvelle"], limit: 7 },
    { cram: true, limit: 500 },
    { limit: 2 },
  ];
  it.each(reglages)("serves the same cards as the scan (%s)", (_, colonnes) => {
    for (let graine = 1; graine <= 6; graine++) {
      const d = coffre(graine, colonnes);
      for (const option of options) {
        const lue = buildStudyQueue(d, option, MAINTENANT).map((i) => i.cardId);
        const indexee = buildStudyQueue({ ...d, index: indexDe(d) }, option, MAINTENANT).map((i) => i.cardId);
        expect([graine, option, [...indexee].sort()]).toEqual([graine, option, [...lue].sort()]);
      }
    }
  });

  // A mix keeps `limit` of the candidates: with room for all of them it
  // serves exactly the scan's; with less, only some of those, none twice.
  const melanges: QueueOptions[] = [
    { shuffle: true, limit: 500 },
    { shuffle: true, cram: true, limit: 500 },
    { shuffle: true, sansEnterrement: true, limit: 500 },
    { shuffle: true, tranches: ["nouvelle", "moyenne"], limit: 500 },
    { shuffle: true, limit: 5 },
    { shuffle: true, cram: true, limit: 9 },
  ];
  it.each(reglages)("mixes the same candidates as the scan (%s)", (_, colonnes) => {
    for (let graine = 1; graine <= 6; graine++) {
      const d = coffre(graine, colonnes);
      for (const option of melanges) {
        const toutes = buildStudyQueue(d, { ...option, limit: 500 }, MAINTENANT).map((i) => i.cardId);
        const indexee = buildStudyQueue({ ...d, index: indexDe(d) }, option, MAINTENANT).map((i) => i.cardId);
        const attendues = Math.min(option.limit!, toutes.length);
        expect([graine, option, indexee.length, new Set(indexee).size]).toEqual([
          graine,
          option,
          attendues,
          attendues,
        ]);
        expect([graine, option, indexee.filter((id) => !toutes.includes(id))]).toEqual([graine, option, []]);
      }
    }
  });

  it("draws each candidate of the mix alike", () => {
    const d = coffre(3, { new_per_day: null, reviews_per_day: null });
    const donnees = { ...d, index: indexDe(d) };
    const candidates = buildStudyQueue(d, { shuffle: true, limit: 500 }, MAINTENANT).map((i) => i.cardId);
    expect(candidates.length).toBeGreaterThan(8);
    const tirages = new Map(candidates.map((id) => [id, 0]));
    const hasardDuMelange = hasard(7);
    const aleatoire = () => hasardDuMelange(1_000_000) / 1_000_000;
    const rondes = 3000;
    for (let r = 0; r < rondes; r++)
      for (const item of buildStudyQueue(donnees, { shuffle: true, limit: 1 }, MAINTENANT, aleatoire))
        tirages.set(item.cardId, tirages.get(item.cardId)! + 1);
    const attendu = rondes / candidates.length;
    for (const [id, n] of tirages) expect([id, Math.abs(n - attendu) < attendu * 0.25]).toEqual([id, true]);
  });

  it("serves cards, so the comparison means something", () => {
    const d = coffre(3, { new_per_day: null, reviews_per_day: null });
    expect(buildStudyQueue({ ...d, index: indexDe(d) }, { limit: 500 }, MAINTENANT).length).toBeGreaterThan(
      10,
    );
    const toutes = buildStudyQueue(
      { ...d, index: indexDe(d) },
      { limit: 500, cram: true, sansEnterrement: true },
      MAINTENANT,
    );
    expect(toutes.length).toBeGreaterThan(100);
  });
});
