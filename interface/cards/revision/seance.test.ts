import { describe, expect, it } from "vitest";
import type { QueueItem } from "../queue/items";
import type { UndoRecord } from "../rating";
import * as S from "./seance";

const T0 = 1_000_000;

function item(cardId: string, noteId = `n-${cardId}`): QueueItem {
  return {
    cardId,
    noteId,
    templateIndex: 0,
    noteType: "basic",
    fields: {},
    preview: { 1: "", 2: "", 3: "", 4: "" },
  };
}
const items = (...ids: string[]) => ids.map((id) => item(id));
const ids = (s: S.Seance) => s.file.map((i) => i.cardId);
const undo = (cardId: string): UndoRecord => ({ cardId, before: { id: cardId }, logId: `log-${cardId}` });

function chargee(file: QueueItem[], options: { partiels?: boolean; cram?: boolean } = {}): S.Seance {
  const depart = { ...S.nouvelleSeance(T0), cram: options.cram === true };
  return S.recevoirLot(depart, file, true, { partiels: options.partiels === true }, T0);
}

describe("batches", () => {
  it.each([
    { cas: "a fresh batch of cards", lot: ["a", "b"], partiels: false, cram: false, epuisee: false },
    { cas: "an empty batch", lot: [], partiels: false, cram: false, epuisee: true },
    { cas: "any batch while cramming", lot: ["a"], partiels: false, cram: true, epuisee: true },
    { cas: "any batch of an exam mix", lot: ["a"], partiels: true, cram: false, epuisee: true },
  ])("exhausted after $cas: $epuisee", ({ lot, partiels, cram, epuisee }) => {
    const s = chargee(items(...lot), { partiels, cram });
    expect(s.epuisee).toBe(epuisee);
    expect(ids(s)).toEqual(lot);
    expect(s.chargee).toBe(true);
  });

  it("drops cards already fetched from a further batch; a batch of only those exhausts the session", () => {
    let s = chargee(items("a", "b", "c"));
    s = S.recevoirLot(s, items("b", "d"), false, { partiels: false }, T0);
    expect(ids(s)).toEqual(["a", "b", "c", "d"]);
    expect([...s.dejaVues]).toEqual(["a", "b", "c", "d"]);
    expect(s.epuisee).toBe(false);
    s = S.recevoirLot(s, items("a", "d"), false, { partiels: false }, T0);
    expect(ids(s)).toEqual(["a", "b", "c", "d"]);
    expect(s.epuisee).toBe(true);
  });

  it("a fresh batch replaces the queue and starts at its first card", () => {
    let s = chargee(items("a", "b"));
    s = S.apresNote(s, T0 + 5);
    s = S.reviserANouveau(s);
    expect(s).toMatchObject({ cram: true, notees: 0, epuisee: false });
    s = S.recevoirLot(s, items("a", "b", "c"), true, { partiels: false }, T0 + 9);
    expect(ids(s)).toEqual(["a", "b", "c"]);
    expect(s).toMatchObject({ position: 0, epuisee: true, carteMontreeA: T0 + 9 });
  });

  it("'Les réviser quand même' keeps the count of ratings", () => {
    const s = S.sansEnterrement(S.apresNote(chargee(items("a")), T0));
    expect(s).toMatchObject({ sansEnterrement: true, notees: 1, epuisee: false });
    expect(s.dejaVues.size).toBe(0);
  });

  // With 9 cards fetched, the further fetch starts when the learner moves on
  // to the second card: 8 left, the current one included.
  it.each([
    { position: 0, fetched: 9, lotEnCours: false, attendu: false },
    { position: 1, fetched: 9, lotEnCours: false, attendu: true },
    { position: 1, fetched: 9, lotEnCours: true, attendu: false },
    { position: 0, fetched: 8, lotEnCours: false, attendu: true },
    { position: 0, fetched: 50, lotEnCours: false, attendu: false },
  ])("at card $position of $fetched (a fetch running: $lotEnCours): another batch $attendu", (cas) => {
    const s = {
      ...chargee(items(...Array.from({ length: cas.fetched }, (_, i) => `c${i}`))),
      position: cas.position,
    };
    expect(S.fautIlUnAutreLot(s, cas.lotEnCours)).toBe(cas.attendu);
  });

  it("never asks for more once exhausted or before the first batch", () => {
    expect(S.fautIlUnAutreLot(S.nouvelleSeance(T0), false)).toBe(false);
    expect(S.fautIlUnAutreLot(chargee([]), false)).toBe(false);
  });

  it.each([
    { cas: "cards left", position: 0, lot: ["a"], epuisee: true, attendu: false },
    { cas: "past the last, exhausted", position: 1, lot: ["a"], epuisee: true, attendu: true },
    { cas: "past the last, more may come", position: 1, lot: ["a"], epuisee: false, attendu: false },
  ])("finished with $cas: $attendu", ({ position, lot, epuisee, attendu }) => {
    expect(S.estTerminee({ ...chargee(items(...lot)), position, epuisee })).toBe(attendu);
  });
});

describe("rating", () => {
  it("moves on at once: one more rating, answer hidden, typed answer and flash cleared, timer restarted", () => {
    let s = chargee(items("a", "b"));
    s = { ...S.reveler(s), saisie: "x", flash: { genre: "suspendue" }, contextesOuverts: new Set([0]) };
    s = S.apresNote(s, T0 + 42);
    expect(s).toMatchObject({
      position: 1,
      notees: 1,
      reponseVisible: false,
      saisie: "",
      flash: null,
      carteMontreeA: T0 + 42,
    });
    expect(s.contextesOuverts.size).toBe(0);
  });

  it.each([
    { misDeCote: false, flash: null },
    { misDeCote: true, flash: { genre: "misDeCote" } },
  ])("the stored rating pushes its entry (leech set aside: $misDeCote)", ({ misDeCote, flash }) => {
    const s = S.noteEnregistree(S.apresNote(chargee(items("a", "b")), T0), 0, "n-a", undo("a"), misDeCote);
    expect(s.annulations).toEqual([{ kind: "review", position: 0, noteId: "n-a", undo: undo("a") }]);
    expect(s.flash).toEqual(flash);
  });
});

describe("set aside, bury, delete", () => {
  it("setting aside takes the current card out; the next slides in", () => {
    const s = S.mettreDeCote({ ...chargee(items("a", "b", "c")), position: 1 }, T0);
    expect(ids(s)).toEqual(["a", "c"]);
    expect(s.position).toBe(1);
    expect(s.annulations).toEqual([{ kind: "suspend", position: 1, item: item("b") }]);
    expect(s.flash).toEqual({ genre: "suspendue" });
  });

  it("burying takes out the note's cards from the current position on, not the earlier ones", () => {
    const file = [item("a", "N"), item("b", "M"), item("c", "N"), item("d", "M"), item("e", "N")];
    const s = S.enterrer({ ...chargee(file), position: 2 }, T0);
    expect(ids(s)).toEqual(["a", "b", "d"]);
    expect(s.annulations).toEqual([
      {
        kind: "enterrer",
        position: 2,
        noteId: "N",
        items: [item("c", "N"), item("e", "N")],
        indices: [2, 4],
      },
    ]);
    expect(s.flash).toEqual({ genre: "enterree", n: 2 });
  });

  it("deleting takes the note's cards out, drops every entry about the note, and counts the note's live cards", () => {
    const file = [item("a", "N"), item("b", "M"), item("c", "N"), item("d", "M")];
    let s = chargee(file);
    s = S.noteEnregistree(S.apresNote(s, T0), 0, "N", undo("a"), false);
    s = S.noteEnregistree(S.apresNote(s, T0), 1, "M", undo("b"), false);
    s = S.supprimerLaNote(s, "N", ["a", "c", "z"], T0);
    expect(ids(s)).toEqual(["a", "b", "d"]);
    expect(s.annulations.map((e) => e.kind === "review" && e.undo.cardId)).toEqual(["b"]);
    // Three live cards in the store, though only two were in the queue.
    expect(s.flash).toEqual({ genre: "supprimee", n: 3 });
    expect(S.supprimerLaNote(chargee(items("x")), "n-x", ["x"], T0).flash).toEqual({
      genre: "supprimee",
      n: 1,
    });
  });
});

describe("undo", () => {
  it("takes back a rating: one fewer (never below 0), back at its card with the answer shown", () => {
    let s = chargee(items("a", "b", "c"));
    s = S.noteEnregistree(S.apresNote(s, T0), 0, "n-a", undo("a"), false);
    s = S.apresNote(s, T0);
    const repris = S.annuler({ ...s, notees: 0 }, T0 + 7);
    expect(repris?.entree).toMatchObject({ kind: "review", position: 0 });
    expect(repris?.seance).toMatchObject({
      position: 0,
      notees: 0,
      reponseVisible: true,
      carteMontreeA: T0 + 7,
      flash: { genre: "noteAnnulee" },
      annulations: [],
    });
  });

  it("puts a card set aside back where it was", () => {
    let s = S.mettreDeCote({ ...chargee(items("a", "b", "c")), position: 1 }, T0);
    s = S.apresNote(s, T0);
    const repris = S.annuler(s, T0)!;
    expect(ids(repris.seance)).toEqual(["a", "b", "c"]);
    expect(repris.seance.position).toBe(1);
    expect(repris.seance.flash).toEqual({ genre: "remiseEnCirculation" });
  });

  it("puts a buried note's cards back at the same places, further ones included", () => {
    const file = [item("a", "N"), item("b", "M"), item("c", "N"), item("d", "M"), item("e", "N")];
    const s = S.enterrer({ ...chargee(file), position: 2 }, T0);
    const repris = S.annuler(s, T0)!;
    expect(ids(repris.seance)).toEqual(["a", "b", "c", "d", "e"]);
    expect(repris.seance.position).toBe(2);
    expect(repris.seance.flash).toEqual({ genre: "deterree" });
  });

  it("has nothing to take back on an empty stack", () => {
    expect(S.annuler(chargee(items("a")), T0)).toBeNull();
  });
});

describe("context fields", () => {
  it.each([
    { ouverts: [], combien: 3, attendu: [0, 1, 2] },
    { ouverts: [1], combien: 3, attendu: [0, 1, 2] },
    { ouverts: [0, 1, 2], combien: 3, attendu: [] },
    { ouverts: [], combien: 0, attendu: [] },
  ])("all open or all closed: $ouverts of $combien → $attendu", ({ ouverts, combien, attendu }) => {
    const s = S.basculerTousLesContextes(
      { ...chargee(items("a")), contextesOuverts: new Set(ouverts) },
      combien,
    );
    expect([...s.contextesOuverts]).toEqual(attendu);
  });
});
