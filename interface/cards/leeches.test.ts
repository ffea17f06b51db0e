import { beforeEach, describe, expect, it, vi } from "vitest";
import { cartesMaudites, vie } from "./leeches";
import {
  ajouterCarte,
  ajouterDeck,
  ajouterJournal,
  ajouterNote,
  carteRevue,
  donneesVides,
  indexDe,
} from "../essais/jeuDEssaiCartes";
import type { ReviewLogRow } from "./lignes";

// Monday 30 March 2026, 09:00 in Paris, the day after the change to summer time.
const MAINTENANT = new Date("2026-03-30T07:00:00.000Z");

beforeEach(() => {
  vi.useFakeTimers();
  vi.setSystemTime(MAINTENANT);
});

describe("cartesMaudites", () => {
  it("lists live leeches of live notes, most forgotten first, then by preview in French order", () => {
    const d = donneesVides();
    const deck = ajouterDeck(d, { name: "Anatomie" });
    const note = (front: string, deckId = deck.id) => ajouterNote(d, deckId, { fields: { front } }).id;
    const maudite = (noteId: string, lapses: number, champs = {}) =>
      ajouterCarte(d, noteId, carteRevue("2026-04-02T07:00:00.000Z", { is_leech: true, lapses, ...champs }));
    const a = maudite(note("Zygoma"), 9);
    const b = maudite(note("Épaule"), 4, { suspended: true });
    const c = maudite(note("Fémur", "deck-disparu"), 4);
    maudite(note("effacée"), 20, { deleted_at: "2026-03-01T00:00:00.000Z" });
    const noteEffacee = note("note effacée");
    d.notes.get(noteEffacee)!.deleted_at = "2026-03-01T00:00:00.000Z";
    maudite(noteEffacee, 30);
    ajouterCarte(d, note("pas maudite"), carteRevue("2026-04-02T07:00:00.000Z", { lapses: 50 }));

    ajouterJournal(d, a.id, { reviewed_at: "2026-03-25T08:00:00.000Z", rating: 3 });
    ajouterJournal(d, a.id, { reviewed_at: "2026-03-20T08:00:00.000Z", rating: 1 });
    ajouterJournal(d, a.id, {
      reviewed_at: "2026-03-21T08:00:00.000Z",
      deleted_at: "2026-03-22T00:00:00.000Z",
    });
    ajouterJournal(d, b.id, { reviewed_at: "2026-03-21T08:00:00.000Z" });

    const liste = cartesMaudites(d, new Date());
    // The same through the indexes a store keeps.
    expect(cartesMaudites({ ...d, index: indexDe(d) }, new Date())).toEqual(liste);
    expect(liste.map((m) => [m.cardId, m.apercu, m.oublis, m.enPause, m.deckNom])).toEqual([
      [a.id, "Zygoma", 9, false, "Anatomie"],
      [b.id, "Épaule", 4, true, "Anatomie"],
      [c.id, "Fémur", 4, false, "(deck supprimé)"],
    ]);
    expect(liste[0]).toMatchObject({
      noteId: a.note_id,
      deckId: deck.id,
      vie: { total: 2, coupes: 0, prochainJours: 3 },
    });
    expect(liste[0]!.vie.passages.map((p) => [p.le, p.note])).toEqual([
      ["2026-03-20T08:00:00.000Z", 1],
      ["2026-03-25T08:00:00.000Z", 3],
    ]);
  });
});

describe("vie", () => {
  const log = (reviewed_at: string, rating = 1): ReviewLogRow => ({ id: reviewed_at, reviewed_at, rating });

  it("keeps the last 8 logs, with whole local days between them, across the change of time", () => {
    const journaux = [
      log("2026-03-10T08:00:00.000Z"),
      log("2026-03-01T08:00:00.000Z"),
      ...Array.from({ length: 6 }, (_, i) => log(`2026-03-2${i}T08:00:00.000Z`, 3)),
      // 23:30 on the 28th, then 00:30 on the 29th in Paris: one day apart.
      log("2026-03-28T22:30:00.000Z", 2),
      log("2026-03-28T23:30:00.000Z", 2),
    ];
    const v = vie(journaux, "2026-04-01T21:59:00.000Z", new Date());
    expect(v.total).toBe(10);
    expect(v.coupes).toBe(2);
    expect(v.passages.map((p) => p.ecartJours)).toEqual([10, 1, 1, 1, 1, 1, 3, 1]);
    expect(v.passages[0]).toEqual({
      cle: "2026-03-20T08:00:00.000Z#2",
      le: "2026-03-20T08:00:00.000Z",
      note: 3,
      ecartJours: 10,
    });
    expect(v.prochainJours).toBe(2);
  });

  it("the very first log has no gap; no due means no next day", () => {
    const v = vie([log("2026-03-29T22:30:00.000Z"), log("2026-03-29T21:30:00.000Z")], null, new Date());
    expect(v.passages.map((p) => p.ecartJours)).toEqual([null, 1]);
    expect(v.prochainJours).toBeNull();
  });
});
