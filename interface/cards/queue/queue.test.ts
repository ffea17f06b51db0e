import { beforeEach, describe, expect, it, vi } from "vitest";
import { buildStudyQueue, type QueueOptions } from "./build";
import { plafondsDuJour, plafondsRestants } from "./caps";
import { quotaExamen } from "./examQuota";
import {
  ajouterCarte,
  ajouterReglages,
  ajouterDeck,
  ajouterJournal,
  ajouterNote,
  carteRevue,
  donneesVides,
  indexDe,
  type Donnees,
} from "../../essais/jeuDEssaiCartes";
import { buryNoteEcritures, unburyNoteEcritures } from "../enterrees";
import type { CardRow, DeckRow, NoteRow } from "../lignes";

// 29 March 2026, 10:00 in Paris: the day clocks go forward. Local midnight
// was 2026-03-28T23:00Z.
const MAINTENANT = new Date("2026-03-29T08:00:00.000Z");
const AUJOURDHUI_0030 = "2026-03-28T23:30:00.000Z";
const HIER_2330 = "2026-03-28T22:30:00.000Z";
const PASSE = "2026-03-20T08:00:00.000Z";
const FUTUR = "2026-04-20T08:00:00.000Z";

beforeEach(() => {
  vi.useFakeTimers();
  vi.setSystemTime(MAINTENANT);
});

function cartesNeuves(d: Donnees, deck: DeckRow, n: number, champs: Partial<CardRow> = {}): CardRow[] {
  return Array.from({ length: n }, (_, i) => {
    const note = ajouterNote(d, deck.id);
    return ajouterCarte(d, note.id, {
      due: `2026-03-${String(10 + (i % 15)).padStart(2, "0")}T08:00:00.000Z`,
      ...champs,
    });
  });
}

// Read from the tables, and again through the indexes a store keeps.
function file(d: Donnees, options: QueueOptions): string[] {
  const lue = buildStudyQueue(d, options, new Date()).map((item) => item.cardId);
  const indexee = buildStudyQueue({ ...d, index: indexDe(d) }, options, new Date()).map(
    (item) => item.cardId,
  );
  expect([...indexee].sort()).toEqual([...lue].sort());
  return lue;
}

function cloze(d: Donnees, deck: DeckRow, trous: number): { note: NoteRow; cartes: CardRow[] } {
  const text = Array.from({ length: trous }, (_, i) => `{{c${i + 1}::t${i}}}`).join(" ");
  const note = ajouterNote(d, deck.id, { type: "cloze", fields: { text } });
  const cartes = Array.from({ length: trous }, (_, i) =>
    ajouterCarte(d, note.id, { template_index: i, due: `2026-03-2${i}T08:00:00.000Z` }),
  );
  return { note, cartes };
}

describe("daily caps", () => {
  it("without any settings row, 30 due new cards give 20", () => {
    const d = donneesVides();
    const deck = ajouterDeck(d);
    cartesNeuves(d, deck, 30);
    expect(file(d, { deckId: deck.id })).toHaveLength(20);
    expect(plafondsDuJour(d, deck.id, new Date())).toMatchObject({ atteint: true, nouvellesRetenues: 10 });
  });

  it("a general row with null caps serves them all, up to the session limit", () => {
    const d = donneesVides();
    const deck = ajouterDeck(d);
    cartesNeuves(d, deck, 30);
    ajouterReglages(d, { deck_id: null, new_per_day: null, reviews_per_day: null });
    expect(file(d, { deckId: deck.id })).toHaveLength(30);
    expect(file(d, { deckId: deck.id, limit: 12 })).toHaveLength(12);
    expect(plafondsDuJour(d, deck.id, new Date())).toMatchObject({
      atteint: false,
      nouvellesRetenues: 0,
      revisionsRetenues: 0,
    });
  });

  it("ten reviews done today leave 190 of 200; learning steps count as reviews, new cards against the new cap", () => {
    const logs = [
      ...Array.from({ length: 8 }, () => ({ state_before: "review" })),
      ...Array.from({ length: 2 }, () => ({ state_before: "learning" })),
      ...Array.from({ length: 3 }, () => ({ state_before: "new" })),
    ];
    expect(
      plafondsRestants(
        { nouvellesParJour: 20, revisionsParJour: 200 },
        logs.map((l, i) => ({ id: `l${i}`, ...l })),
      ),
    ).toEqual({
      nouvelles: 17,
      revisions: 190,
    });
    expect(plafondsRestants({ nouvellesParJour: null, revisionsParJour: 5 }, [])).toEqual({
      nouvelles: null,
      revisions: 5,
    });
    expect(
      plafondsRestants(
        { nouvellesParJour: 2, revisionsParJour: 5 },
        logs.map((l, i) => ({ id: `l${i}`, ...l })),
      ),
    ).toEqual({
      nouvelles: 0,
      revisions: 0,
    });
  });

  it("counts today's logs from local midnight, on a daylight-saving day, and only in the scope", () => {
    const d = donneesVides();
    const deck = ajouterDeck(d);
    const autre = ajouterDeck(d);
    ajouterReglages(d, { deck_id: null, new_per_day: 3, reviews_per_day: 4 });
    const dues = [...cartesNeuves(d, deck, 5), ...cartesNeuves(d, deck, 6, carteRevue(PASSE))];
    const dejaVues = cartesNeuves(d, deck, 3, carteRevue(FUTUR));
    const ailleurs = cartesNeuves(d, autre, 1, carteRevue(FUTUR));
    ajouterJournal(d, dejaVues[0]!.id, { state_before: "review", reviewed_at: AUJOURDHUI_0030 });
    ajouterJournal(d, dejaVues[1]!.id, { state_before: "new", reviewed_at: "2026-03-29T07:00:00.000Z" });
    ajouterJournal(d, dejaVues[2]!.id, { state_before: "review", reviewed_at: HIER_2330 });
    ajouterJournal(d, ailleurs[0]!.id, { state_before: "review", reviewed_at: AUJOURDHUI_0030 });

    const servies = new Set(file(d, { deckId: deck.id }));
    const parEtat = (etat: string) =>
      dues.filter((c) => servies.has(c.id) && (c.state === "new") === (etat === "new")).length;
    expect([parEtat("new"), parEtat("review")]).toEqual([2, 3]);
    expect(plafondsDuJour(d, deck.id, new Date())).toMatchObject({
      nouvellesRetenues: 3,
      revisionsRetenues: 3,
      atteint: true,
    });
  });

  it("keeps the reviews and the new cards that are due first", () => {
    const d = donneesVides();
    const deck = ajouterDeck(d);
    ajouterReglages(d, {
      deck_id: null,
      new_per_day: 1,
      reviews_per_day: 2,
      session_order: "redaction",
    });
    const note = (due: string, champs: Partial<CardRow> = {}) =>
      ajouterCarte(d, ajouterNote(d, deck.id).id, { due, ...champs });
    const r1 = note("2026-03-01T08:00:00.000Z", carteRevue("2026-03-01T08:00:00.000Z"));
    note("2026-03-09T08:00:00.000Z", carteRevue("2026-03-09T08:00:00.000Z"));
    const r2 = note("2026-03-05T08:00:00.000Z", carteRevue("2026-03-05T08:00:00.000Z"));
    const n1 = note("2026-03-02T08:00:00.000Z");
    note("2026-03-03T08:00:00.000Z");
    // Same creation time for every note: the writing order falls back to ids.
    expect(file(d, { deckId: deck.id }).sort()).toEqual([r1.id, r2.id, n1.id].sort());
  });
});

describe("sibling burying", () => {
  function sixTrous(reglages: Record<string, unknown> = {}) {
    const d = donneesVides();
    const deck = ajouterDeck(d);
    if (Object.keys(reglages).length > 0) ajouterReglages(d, { deck_id: null, ...reglages });
    return { d, deck, ...cloze(d, deck, 6) };
  }

  it("a six-hole cloze gives one card, the one due first; the report counts five buried siblings", () => {
    const { d, deck, cartes } = sixTrous();
    expect(file(d, { deckId: deck.id })).toEqual([cartes[0]!.id]);
    expect(plafondsDuJour(d, deck.id, new Date())).toMatchObject({ soeursEnterrees: 5, atteint: false });
  });

  it("sansEnterrement serves all six; so does burying off, with no buried siblings reported", () => {
    const { d, deck } = sixTrous();
    expect(file(d, { deckId: deck.id, sansEnterrement: true })).toHaveLength(6);
    const off = sixTrous({ bury_siblings: false, new_per_day: 20, reviews_per_day: 200 });
    expect(file(off.d, { deckId: off.deck.id })).toHaveLength(6);
    expect(plafondsDuJour(off.d, off.deck.id, new Date()).soeursEnterrees).toBe(0);
  });

  it("once one card was rated today, none is served and the report counts every due card", () => {
    const { d, deck, cartes } = sixTrous();
    Object.assign(cartes[0]!, { state: "learning", due: "2026-03-29T08:05:00.000Z", reps: 1 });
    ajouterJournal(d, cartes[0]!.id, { state_before: "new", reviewed_at: "2026-03-29T07:55:00.000Z" });
    expect(file(d, { deckId: deck.id })).toEqual([]);
    expect(plafondsDuJour(d, deck.id, new Date()).soeursEnterrees).toBe(5);
  });

  it("cram serves every card of a note studied today, siblings included", () => {
    const { d, deck, cartes } = sixTrous();
    ajouterJournal(d, cartes[0]!.id, { state_before: "new", reviewed_at: "2026-03-29T07:55:00.000Z" });
    expect(file(d, { deckId: deck.id, cram: true, limit: 200 })).toHaveLength(6);
  });

  it("a card rated today, even Encore, comes back only through cram, sansEnterrement or tomorrow", () => {
    const d = donneesVides();
    const deck = ajouterDeck(d);
    const note = ajouterNote(d, deck.id);
    const carte = ajouterCarte(d, note.id, carteRevue("2026-03-29T07:50:00.000Z", { state: "relearning" }));
    ajouterJournal(d, carte.id, {
      rating: 1,
      state_before: "review",
      reviewed_at: "2026-03-29T07:45:00.000Z",
    });
    expect(file(d, { deckId: deck.id })).toEqual([]);
    expect(file(d, {})).toEqual([]);
    expect(file(d, { deckId: deck.id, cram: true })).toEqual([carte.id]);
    expect(file(d, { cram: true })).toEqual([carte.id]);
    expect(file(d, { deckId: deck.id, sansEnterrement: true })).toEqual([carte.id]);
    vi.setSystemTime(new Date("2026-03-29T22:30:00.000Z")); // 00:30 on the 30th in Paris
    expect(file(d, { deckId: deck.id })).toEqual([carte.id]);
  });

  it("cram takes cards due or not, without caps; buried notes stay out unless asked", () => {
    const { d, deck, note, cartes } = sixTrous({ bury_siblings: false, new_per_day: 1, reviews_per_day: 0 });
    cartes.forEach((c) => Object.assign(c, { due: FUTUR }));
    expect(file(d, { deckId: deck.id })).toEqual([]);
    expect(file(d, { deckId: deck.id, cram: true })).toHaveLength(6);
    d.enterrees = { jour: "2026-03-29", noteIds: [note.id] };
    expect(file(d, { deckId: deck.id, cram: true })).toEqual([]);
    expect(file(d, { deckId: deck.id, cram: true, sansEnterrement: true })).toHaveLength(6);
  });
});

describe("notes buried for today", () => {
  it("are left out today only", () => {
    const d = donneesVides();
    const deck = ajouterDeck(d);
    const [a, b] = cartesNeuves(d, deck, 2);
    const ecriture = buryNoteEcritures(
      { jour: "2026-03-28", noteIds: ["vieille"] },
      a!.note_id!,
      new Date(),
    )[0]!;
    expect(ecriture).toEqual({
      kind: "meta",
      key: "enterrees",
      value: { jour: "2026-03-29", noteIds: [a!.note_id] },
    });
    d.enterrees = ecriture.kind === "meta" ? ecriture.value : null;
    expect(file(d, { deckId: deck.id })).toEqual([b!.id]);
    expect(unburyNoteEcritures(d.enterrees, a!.note_id!, new Date())[0]).toMatchObject({
      value: { noteIds: [] },
    });
    vi.setSystemTime(new Date("2026-03-29T22:00:00.000Z"));
    expect(file(d, { deckId: deck.id })).toHaveLength(2);
  });
});

describe("exam quota", () => {
  function matiere(nouvelles: number, jours: number) {
    const d = donneesVides();
    d.chapters.set("chap", { id: "chap", subject_id: "S" });
    const deck = ajouterDeck(d, { subject_id: "S" });
    const voisin = ajouterDeck(d, { chapter_id: "chap" });
    cartesNeuves(d, deck, nouvelles - 5);
    cartesNeuves(d, voisin, 5, { suspended: true });
    const debut = new Date(MAINTENANT.getTime() + jours * 86_400_000).toISOString();
    for (const evenement of [
      { id: "e1", is_exam: true, subject_id: "S", starts_at: debut, ends_at: null },
      {
        id: "passe",
        is_exam: true,
        subject_id: "S",
        starts_at: "2026-03-01T08:00:00.000Z",
        ends_at: "2026-03-01T10:00:00.000Z",
      },
      { id: "cours", is_exam: false, subject_id: "S", starts_at: "2026-03-30T08:00:00.000Z" },
      { id: "autre", is_exam: true, subject_id: "T", starts_at: "2026-03-30T08:00:00.000Z" },
    ])
      d.calendar_events.set(evenement.id, evenement);
    return { d, deck, voisin };
  }

  it("45 new cards and an exam in 10 days: 5 today, fewer after new cards of the subject were started", () => {
    const { d, deck, voisin } = matiere(45, 10);
    expect(quotaExamen(d, deck.id, new Date())).toBe(5);
    expect(file(d, { deckId: deck.id })).toHaveLength(5);
    const commencees = cartesNeuves(d, voisin, 2, { state: "learning", due: FUTUR, reps: 1 });
    commencees.forEach((c) => ajouterJournal(d, c.id, { state_before: "new", reviewed_at: AUJOURDHUI_0030 }));
    expect(quotaExamen(d, deck.id, new Date())).toBe(3);
  });

  it("a new-card cap of 3 wins over a quota of 5", () => {
    const { d, deck } = matiere(45, 10);
    ajouterReglages(d, { deck_id: deck.id, new_per_day: 3, reviews_per_day: null });
    expect(file(d, { deckId: deck.id })).toHaveLength(3);
  });

  it.each([
    ["no exam left", (d: Donnees) => d.calendar_events.delete("e1"), null],
    [
      "an exam under way still counts, with at least one day",
      (d: Donnees) =>
        Object.assign(d.calendar_events.get("e1")!, {
          starts_at: "2026-03-29T07:00:00.000Z",
          ends_at: "2026-03-29T12:00:00.000Z",
        }),
      45,
    ],
    [
      "the deck has no subject",
      (d: Donnees) => Object.assign([...d.decks.values()][0]!, { subject_id: null }),
      null,
    ],
  ])("%s", (_, changer, attendu) => {
    const { d, deck } = matiere(45, 10);
    changer(d);
    expect(quotaExamen(d, deck.id, new Date())).toBe(attendu);
  });

  it("applies to single-deck queues only", () => {
    const { d, deck, voisin } = matiere(45, 10);
    expect(file(d, { deckIds: [deck.id, voisin.id] })).toHaveLength(20);
  });
});

describe("scope, bands, shuffle and order", () => {
  it("leaves out suspended and deleted cards, deleted notes and other decks", () => {
    const d = donneesVides();
    const deck = ajouterDeck(d);
    const autre = ajouterDeck(d);
    const [garde] = cartesNeuves(d, deck, 1);
    cartesNeuves(d, deck, 1, { suspended: true });
    cartesNeuves(d, deck, 1, { deleted_at: PASSE });
    const [noteEffacee] = cartesNeuves(d, deck, 1);
    d.notes.get(noteEffacee!.note_id!)!.deleted_at = PASSE;
    const [ailleurs] = cartesNeuves(d, autre, 1);
    expect(file(d, { deckId: deck.id })).toEqual([garde!.id]);
    expect(file(d, { deckIds: [deck.id, autre.id] }).sort()).toEqual([garde!.id, ailleurs!.id].sort());
    expect(file(d, {}).sort()).toEqual([garde!.id, ailleurs!.id].sort());
  });

  it("keeps the chosen bands; a filter of all five or none known is no filter", () => {
    const d = donneesVides();
    const deck = ajouterDeck(d);
    const [neuve] = cartesNeuves(d, deck, 1);
    const [dure] = cartesNeuves(d, deck, 1, carteRevue(PASSE, { difficulty: 8.5 }));
    expect(file(d, { deckId: deck.id, tranches: ["tres_difficile"] })).toEqual([dure!.id]);
    expect(file(d, { deckId: deck.id, tranches: ["nouvelle", "facile"] })).toEqual([neuve!.id]);
    expect(file(d, { deckId: deck.id, tranches: ["inconnue"] })).toHaveLength(2);
  });

  it("shuffle keeps `limit` cards in random order, without caps", () => {
    const d = donneesVides();
    const deck = ajouterDeck(d);
    ajouterReglages(d, { deck_id: null, new_per_day: 0, reviews_per_day: 0 });
    const cartes = cartesNeuves(d, deck, 4);
    const garder = () => 0; // Fisher–Yates with this source leaves the order as it was
    const items = buildStudyQueue(d, { deckId: deck.id, shuffle: true, limit: 3 }, new Date(), garder);
    expect(items.map((i) => i.cardId)).toEqual(cartes.slice(0, 3).map((c) => c.id));
    expect(file(d, { deckId: deck.id })).toEqual([]);
  });

  it("'redaction' follows the notes' writing order, then the template index; 'melange' shuffles", () => {
    const d = donneesVides();
    const deck = ajouterDeck(d);
    ajouterReglages(d, {
      deck_id: null,
      session_order: "redaction",
      bury_siblings: false,
      new_per_day: null,
      reviews_per_day: null,
    });
    const ancienne = ajouterNote(d, deck.id, { created_at: "2026-01-01T00:00:00.000Z" });
    const recente = ajouterNote(d, deck.id, { created_at: "2026-02-01T00:00:00.000Z" });
    const c1 = ajouterCarte(d, recente.id, { due: "2026-03-01T00:00:00.000Z" });
    const c2 = ajouterCarte(d, ancienne.id, { template_index: 1, due: "2026-03-02T00:00:00.000Z" });
    const c3 = ajouterCarte(d, ancienne.id, { template_index: 0, due: "2026-03-03T00:00:00.000Z" });
    expect(file(d, { deckId: deck.id })).toEqual([c3.id, c2.id, c1.id]);
    [...d.study_config.values()][0]!.session_order = "melange";
    const dernier = () => 0.999; // each step swaps with the last element
    const items = buildStudyQueue(d, { deckId: deck.id }, new Date(), dernier);
    expect(items.map((i) => i.cardId)).toEqual([c3.id, c1.id, c2.id]);
  });

  it("caps the limit at 500", () => {
    const d = donneesVides();
    const deck = ajouterDeck(d);
    ajouterReglages(d, { deck_id: null, new_per_day: null, reviews_per_day: null });
    cartesNeuves(d, deck, 510);
    expect(file(d, { deckId: deck.id, limit: 10_000 })).toHaveLength(500);
  });

  it("builds queue items with previews at the deck's retention and the deck badge", () => {
    const d = donneesVides();
    const deck = ajouterDeck(d, { badge: "  UE3 ", badge_couleur: "#123456" });
    const sans = ajouterDeck(d, { badge: "   " });
    ajouterReglages(d, { deck_id: deck.id, target_retention: 0.7 });
    const note = ajouterNote(d, deck.id, { type: "cloze", fields: null });
    const carte = ajouterCarte(d, note.id, carteRevue(PASSE, { template_index: null }));
    const autreNote = ajouterNote(d, sans.id);
    const autre = ajouterCarte(d, autreNote.id, carteRevue(PASSE));
    const [item, item2] = buildStudyQueue(d, { deckIds: [deck.id, sans.id] }, new Date()).sort((a) =>
      a.cardId === carte.id ? -1 : 1,
    );
    expect(item).toMatchObject({
      cardId: carte.id,
      templateIndex: 0,
      noteId: note.id,
      noteType: "cloze",
      fields: {},
      badge: "UE3",
      badgeCouleur: "#123456",
    });
    expect(item2).not.toHaveProperty("badge");
    expect(item2!.cardId).toBe(autre.id);
    // A wider chain at 0.70 schedules "Bien" further away than the general 0.90.
    expect(Date.parse(item!.preview[3])).toBeGreaterThan(Date.parse(item2!.preview[3]));
    expect(Object.keys(item!.preview)).toEqual(["1", "2", "3", "4"]);
  });
});
