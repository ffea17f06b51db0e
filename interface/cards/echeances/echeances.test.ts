import { beforeEach, describe, expect, it, vi } from "vitest";
import {
  ajouterCarte,
  ajouterDeck,
  ajouterNote,
  ajouterReglages,
  carteRevue,
  donneesVides,
  idEssai,
  indexDe,
  type Donnees,
} from "../../essais/jeuDEssaiCartes";
import type { CalendarEventRow, CardRow, Ecriture } from "../lignes";
import { applyAllDeadlines, applyDeadlineOf, type DonneesEcheances } from "./application";
import { pullForwardBefore, RESULTAT_NUL } from "./avancee";
import { decksOfTarget, type DocumentRow } from "./cibles";
import {
  deckDeadlineDates,
  listDeadlines,
  removeDeadlineEcritures,
  setDeadlineEcritures,
  type DeckDeadlineRow,
} from "./entrees";

// Thursday 26 March 2026, 10:00 in Paris (winter time); clocks go forward in
// the night of Saturday to Sunday 29 March.
const MAINTENANT = new Date("2026-03-26T09:00:00.000Z");
const MORT = "2026-01-01T00:00:00.000Z";

beforeEach(() => {
  vi.useFakeTimers();
  vi.setSystemTime(MAINTENANT);
});

type D = Donnees &
  DonneesEcheances & {
    deck_deadlines: Map<string, DeckDeadlineRow>;
    documents: Map<string, DocumentRow>;
    calendar_events: Map<string, CalendarEventRow>;
  };

function donnees(): D {
  return { ...donneesVides(), deck_deadlines: new Map(), documents: new Map() };
}

function echeance(d: D, champs: Partial<DeckDeadlineRow>): DeckDeadlineRow {
  const ligne: DeckDeadlineRow = { id: idEssai("butoir"), deleted_at: null, ...champs };
  d.deck_deadlines.set(ligne.id, ligne);
  return ligne;
}

// `n` studied cards of one deck, due on `debut` + i days (the last one
// would come back last).
function enRetard(d: D, deckId: string, n: number, debut = "2026-04-10T08:00:00.000Z"): CardRow[] {
  return Array.from({ length: n }, (_, i) =>
    ajouterCarte(
      d,
      ajouterNote(d, deckId).id,
      carteRevue(new Date(Date.parse(debut) + i * 86_400_000).toISOString()),
    ),
  );
}

function neuves(d: D, deckId: string, n: number): void {
  for (let i = 0; i < n; i++) ajouterCarte(d, ajouterNote(d, deckId).id);
}

const dues = (ecritures: Ecriture[]): Record<string, unknown> =>
  Object.fromEntries(ecritures.map((e) => (e.kind === "put" ? [e.id, e.patch.due] : [e.kind, null])));

// The writes applied to the rows, as the store would.
function appliquer(d: D, ecritures: Ecriture[]): void {
  for (const e of ecritures) {
    if (e.kind !== "put") continue;
    const table = d[e.table as "cards"] as Map<string, CardRow>;
    table.set(e.id, { ...table.get(e.id)!, ...e.patch });
  }
}

// 04:00 in Paris: 03:00 UTC in winter, 02:00 UTC in summer.
const VENDREDI = "2026-03-27T03:00:00.000Z";
const SAMEDI = "2026-03-28T03:00:00.000Z";
const DIMANCHE = "2026-03-29T02:00:00.000Z";

describe("pullForwardBefore", () => {
  it.each([
    ["from the tables", false],
    ["through the store's indexes", true],
  ])(
    "review cap 2, 10 late cards, 3 days: 2 a day across the spring change, 4 refused (%s)",
    (_, avecIndex) => {
      const d = donnees();
      ajouterReglages(d, { reviews_per_day: 2, new_per_day: 20 });
      const deck = ajouterDeck(d);
      const cartes = enRetard(d, deck.id, 10);
      if (avecIndex) d.index = indexDe(d);
      const { resultat, ecritures } = pullForwardBefore(d, [deck.id], "2026-03-29", MAINTENANT);
      expect(resultat).toEqual({
        avancees: 6,
        refusees: 4,
        joursRestants: 3,
        parJour: 2,
        neuves: 0,
        neuvesParJour: 0,
        tenable: false,
      });
      // Latest due first; the four earliest-due cards found no day.
      expect(cartes.map((c) => dues(ecritures)[c.id])).toEqual([
        ...Array(4).fill(undefined),
        DIMANCHE,
        DIMANCHE,
        SAMEDI,
        SAMEDI,
        VENDREDI,
        VENDREDI,
      ]);
      expect(
        ecritures.every(
          (e) => e.kind === "put" && e.table === "cards" && Object.keys(e.patch).join() === "due",
        ),
      ).toBe(true);
    },
  );

  it("counts reviews already due on a day against its cap, so a second run places none of the refused cards", () => {
    const d = donnees();
    ajouterReglages(d, { reviews_per_day: 2 });
    const deck = ajouterDeck(d);
    enRetard(d, deck.id, 10);
    // Already due on Saturday (and one due today, which is no day left).
    const samedi = ajouterCarte(d, ajouterNote(d, deck.id).id, carteRevue("2026-03-28T16:00:00.000Z"));
    ajouterCarte(d, ajouterNote(d, deck.id).id, carteRevue("2026-03-26T20:00:00.000Z"));
    const premier = pullForwardBefore(d, [deck.id], "2026-03-29", MAINTENANT);
    expect(premier.resultat).toMatchObject({ avancees: 5, refusees: 5, parJour: 2 });
    expect(Object.values(dues(premier.ecritures)).filter((due) => due === SAMEDI)).toHaveLength(1);
    expect(dues(premier.ecritures)[samedi.id]).toBeUndefined();
    appliquer(d, premier.ecritures);
    expect(pullForwardBefore(d, [deck.id], "2026-03-29", MAINTENANT)).toEqual({
      resultat: { ...premier.resultat, avancees: 0, parJour: 0 },
      ecritures: [],
    });
  });

  it("without any review cap: 4, 3 and 3, the four latest-due cards on the first day", () => {
    const d = donnees();
    ajouterReglages(d, { reviews_per_day: null, new_per_day: null });
    const deck = ajouterDeck(d);
    const cartes = enRetard(d, deck.id, 10);
    const { resultat, ecritures } = pullForwardBefore(d, [deck.id], "2026-03-29", MAINTENANT);
    expect(resultat).toMatchObject({ avancees: 10, refusees: 0, parJour: 4, tenable: true });
    expect(cartes.map((c) => dues(ecritures)[c.id])).toEqual([
      ...Array(3).fill(DIMANCHE),
      ...Array(3).fill(SAMEDI),
      ...Array(4).fill(VENDREDI),
    ]);
  });

  it("places cards at 04:00 local across the autumn change too", () => {
    vi.setSystemTime(new Date("2026-10-23T08:00:00.000Z"));
    const d = donnees();
    const deck = ajouterDeck(d);
    const cartes = enRetard(d, deck.id, 3, "2026-11-20T08:00:00.000Z");
    const { ecritures } = pullForwardBefore(d, [deck.id], "2026-10-26", new Date());
    // Saturday 24 on summer time, Sunday 25 and Monday 26 on winter time.
    expect(cartes.map((c) => dues(ecritures)[c.id])).toEqual([
      "2026-10-26T03:00:00.000Z",
      "2026-10-25T03:00:00.000Z",
      "2026-10-24T02:00:00.000Z",
    ]);
  });

  it("30 never-studied cards, 10 days, new-card cap 2: 3 a day to start, the plan does not hold", () => {
    const d = donnees();
    ajouterReglages(d, { reviews_per_day: 200, new_per_day: 2 });
    const deck = ajouterDeck(d);
    neuves(d, deck.id, 29);
    // A card with state "review" but no repetition was never studied either.
    ajouterCarte(d, ajouterNote(d, deck.id).id, carteRevue("2026-06-01T08:00:00.000Z", { reps: 0 }));
    const { resultat, ecritures } = pullForwardBefore(d, [deck.id], "2026-04-05", MAINTENANT);
    expect(resultat).toEqual({
      avancees: 0,
      refusees: 0,
      joursRestants: 10,
      parJour: 0,
      neuves: 30,
      neuvesParJour: 3,
      tenable: false,
    });
    expect(ecritures).toEqual([]);
  });

  it("takes the smallest caps among the decks' own settings, and no cap only when none caps", () => {
    const d = donnees();
    ajouterReglages(d, { reviews_per_day: null, new_per_day: null });
    const a = ajouterDeck(d);
    const b = ajouterDeck(d);
    ajouterReglages(d, { deck_id: b.id, reviews_per_day: 1, new_per_day: 5 });
    enRetard(d, a.id, 5);
    neuves(d, a.id, 12);
    const deuxDecks = pullForwardBefore(d, [a.id, b.id], "2026-03-29", MAINTENANT).resultat;
    expect(deuxDecks).toMatchObject({ avancees: 3, refusees: 2, neuvesParJour: 4, tenable: false });
    expect(pullForwardBefore(d, [a.id], "2026-03-29", MAINTENANT).resultat).toMatchObject({
      avancees: 5,
      tenable: true,
    });
  });

  it("moves only live, unsuspended cards of live notes that would come back after the deadline day", () => {
    const d = donnees();
    const deck = ajouterDeck(d);
    const autre = ajouterDeck(d);
    const carte = (due: string, champs: Partial<CardRow> = {}, deckId = deck.id) =>
      ajouterCarte(d, ajouterNote(d, deckId).id, carteRevue(due, champs));
    const finDuJour = carte("2026-03-29T21:59:59.999Z"); // 23:59:59.999 on the day
    const lendemain = carte("2026-03-29T22:00:00.000Z");
    carte("2026-04-20T08:00:00.000Z", { suspended: true });
    carte("2026-04-20T08:00:00.000Z", { deleted_at: MORT });
    carte("2026-04-20T08:00:00.000Z", {}, autre.id);
    carte("illisible");
    const noteMorte = ajouterNote(d, deck.id, { deleted_at: MORT });
    ajouterCarte(d, noteMorte.id, carteRevue("2026-04-20T08:00:00.000Z"));
    ajouterCarte(d, noteMorte.id, { state: "new" });
    const { resultat, ecritures } = pullForwardBefore(d, [deck.id], "2026-03-29", MAINTENANT);
    expect(dues(ecritures)).toEqual({ [lendemain.id]: VENDREDI });
    expect(resultat).toMatchObject({ avancees: 1, neuves: 0 });
    expect(dues(ecritures)[finDuJour.id]).toBeUndefined();
  });

  it.each([
    ["today", "2026-03-26"],
    ["yesterday", "2026-03-25"],
    ["an unreadable date", "2026-02-30"],
    ["a text", "bientôt"],
  ])("moves nothing for a date that is %s", (_, date) => {
    const d = donnees();
    const deck = ajouterDeck(d);
    enRetard(d, deck.id, 3);
    expect(pullForwardBefore(d, [deck.id], date, MAINTENANT)).toEqual({
      resultat: RESULTAT_NUL,
      ecritures: [],
    });
  });

  it("gives the all-zero result for no deck; tomorrow is one day left", () => {
    const d = donnees();
    const deck = ajouterDeck(d);
    enRetard(d, deck.id, 3);
    expect(pullForwardBefore(d, [], "2026-04-01", MAINTENANT).resultat).toEqual(RESULTAT_NUL);
    expect(pullForwardBefore(d, [deck.id], "2026-03-27", MAINTENANT).resultat).toMatchObject({
      avancees: 3,
      joursRestants: 1,
      parJour: 3,
    });
  });
});

describe("deadline rows", () => {
  it.each<[string, Partial<DeckDeadlineRow>, object | null]>([
    [
      "a deck",
      { cible_kind: "deck", cible_id: "d1", deck_id: "d1", due_on: "2026-04-02" },
      { portee: "deck", cibleId: "d1", date: "2026-04-02" },
    ],
    [
      "an exam, date cut to ten characters",
      { cible_kind: "examen", cible_id: "e1", due_on: "2026-04-02T00:00:00.000Z" },
      { portee: "examen", cibleId: "e1", date: "2026-04-02" },
    ],
    [
      "a chapter",
      { cible_kind: "chapitre", cible_id: "c1", due_on: "2026-04-02" },
      { portee: "chapitre", cibleId: "c1", date: "2026-04-02" },
    ],
    [
      "a subject",
      { cible_kind: "matiere", cible_id: "m1", due_on: "2026-04-02" },
      { portee: "matiere", cibleId: "m1", date: "2026-04-02" },
    ],
    [
      "an unknown kind with a deck",
      { cible_kind: "semestre", cible_id: "s1", deck_id: "d2", due_on: "2026-04-02" },
      { portee: "deck", cibleId: "d2", date: "2026-04-02" },
    ],
    [
      "a kind without target, with a deck",
      { cible_kind: "matiere", cible_id: null, deck_id: "d3", due_on: "2026-04-02" },
      { portee: "deck", cibleId: "d3", date: "2026-04-02" },
    ],
    ["no kind, no deck", { cible_kind: null, cible_id: "x", due_on: "2026-04-02" }, null],
    [
      "a date that is not text",
      { cible_kind: "deck", cible_id: "d1", deck_id: "d1", due_on: 20260402 },
      null,
    ],
    ["no date", { cible_kind: "deck", cible_id: "d1", deck_id: "d1", due_on: null }, null],
    [
      "a deleted row",
      { cible_kind: "deck", cible_id: "d1", deck_id: "d1", due_on: "2026-04-02", deleted_at: MORT },
      null,
    ],
  ])("reads %s", (_, champs, attendue) => {
    const d = donnees();
    const ligne = echeance(d, champs);
    expect(listDeadlines(d.deck_deadlines)).toEqual(attendue ? [{ id: ligne.id, ...attendue }] : []);
  });

  it("gives each deck its date; where a deck has two rows, the one written last", () => {
    const d = donnees();
    echeance(d, {
      cible_kind: "deck",
      cible_id: "a",
      deck_id: "a",
      due_on: "2026-04-01",
      updated_at: "2026-03-02T00:00:00.000Z",
    });
    echeance(d, {
      cible_kind: "deck",
      cible_id: "a",
      deck_id: "a",
      due_on: "2026-05-01",
      updated_at: "2026-03-03T00:00:00.000Z",
    });
    echeance(d, { deck_id: "b", due_on: "2026-06-01" });
    echeance(d, { cible_kind: "examen", cible_id: "e", due_on: "2026-07-01" });
    expect(deckDeadlineDates(d.deck_deadlines)).toEqual(
      new Map([
        ["a", "2026-05-01"],
        ["b", "2026-06-01"],
      ]),
    );
  });

  it("sets one row per kind and target: updated in place, created otherwise, duplicates removed", () => {
    const d = donnees();
    const ancienne = echeance(d, {
      deck_id: "a",
      due_on: "2026-04-01",
      updated_at: "2026-03-01T00:00:00.000Z",
    });
    const recente = echeance(d, {
      cible_kind: "deck",
      cible_id: "a",
      deck_id: "a",
      due_on: "2026-04-02",
      updated_at: "2026-03-02T00:00:00.000Z",
    });
    const examen = echeance(d, { cible_kind: "examen", cible_id: "a", due_on: "2026-04-03" });
    expect(setDeadlineEcritures(d.deck_deadlines, "deck", "a", "2026-04-09")).toEqual([
      {
        kind: "put",
        table: "deck_deadlines",
        id: recente.id,
        patch: { deck_id: "a", cible_kind: "deck", cible_id: "a", due_on: "2026-04-09" },
      },
      { kind: "delete", table: "deck_deadlines", id: ancienne.id },
    ]);
    const [nouvelle, ...reste] = setDeadlineEcritures(d.deck_deadlines, "examen", "e2", "2026-04-09");
    expect(reste).toEqual([]);
    expect(nouvelle).toMatchObject({
      kind: "put",
      patch: { deck_id: null, cible_kind: "examen", cible_id: "e2", due_on: "2026-04-09" },
    });
    expect(nouvelle!.kind === "put" && nouvelle!.id).toMatch(
      /^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/,
    );
    expect(() => setDeadlineEcritures(d.deck_deadlines, "deck", "a", "09/04/2026")).toThrow(
      "date butoir illisible",
    );
    expect(removeDeadlineEcritures(d.deck_deadlines, "examen", "a")).toEqual([
      { kind: "delete", table: "deck_deadlines", id: examen.id },
    ]);
    expect(
      removeDeadlineEcritures(d.deck_deadlines, "deck", "a")
        .map((e) => e.kind === "delete" && e.id)
        .sort(),
    ).toEqual([ancienne.id, recente.id].sort());
  });
});

describe("decksOfTarget", () => {
  // A subject with two chapters; decks filed in several ways.
  function arbre() {
    const d = donnees();
    const ch1 = { id: "ch1", subject_id: "m1", deleted_at: null };
    const ch2 = { id: "ch2", subject_id: "m1", deleted_at: null };
    const chMort = { id: "ch3", subject_id: "m1", deleted_at: MORT };
    for (const c of [ch1, ch2, chMort]) d.chapters.set(c.id, c);
    d.documents.set("doc1", { id: "doc1", chapter_id: "ch1", deleted_at: null });
    d.documents.set("docMort", { id: "docMort", chapter_id: "ch1", deleted_at: MORT });
    d.documents.set("doc3", { id: "doc3", chapter_id: "ch3", deleted_at: null });
    const parChapitre = ajouterDeck(d, { id: "parChapitre", chapter_id: "ch1" });
    const parDocument = ajouterDeck(d, { id: "parDocument" });
    ajouterNote(d, parDocument.id, { source_document_id: "doc1" });
    const parNoteMorte = ajouterDeck(d, { id: "parNoteMorte" });
    ajouterNote(d, parNoteMorte.id, { source_document_id: "doc1", deleted_at: MORT });
    const parDocMort = ajouterDeck(d, { id: "parDocMort" });
    ajouterNote(d, parDocMort.id, { source_document_id: "docMort" });
    ajouterDeck(d, { id: "parMatiere", subject_id: "m1" });
    ajouterDeck(d, { id: "autreChapitre", chapter_id: "ch2" });
    ajouterDeck(d, { id: "chapitreMort", chapter_id: "ch3" });
    ajouterDeck(d, { id: "mort", subject_id: "m1", deleted_at: MORT });
    ajouterDeck(d, { id: "ailleurs", subject_id: "m2" });
    d.calendar_events.set("exam", {
      id: "exam",
      subject_id: "m1",
      is_exam: true,
      starts_at: "2026-04-10T07:00:00.000Z",
      deleted_at: null,
    });
    d.calendar_events.set("sansMatiere", { id: "sansMatiere", subject_id: null, deleted_at: null });
    d.calendar_events.set("examMort", { id: "examMort", subject_id: "m1", deleted_at: MORT });
    return d;
  }

  it.each<[Parameters<typeof decksOfTarget>[1], string, string[]]>([
    ["deck", "parChapitre", ["parChapitre"]],
    ["deck", "mort", []],
    ["deck", "inconnu", []],
    ["chapitre", "ch1", ["parChapitre", "parDocument"]],
    ["chapitre", "ch2", ["autreChapitre"]],
    ["matiere", "m1", ["autreChapitre", "parChapitre", "parDocument", "parMatiere"]],
    ["matiere", "m2", ["ailleurs"]],
    ["examen", "exam", ["autreChapitre", "parChapitre", "parDocument", "parMatiere"]],
    ["examen", "sansMatiere", []],
    ["examen", "examMort", []],
  ])("%s %s", (portee, cible, attendus) => {
    expect(decksOfTarget(arbre(), portee, cible)).toEqual(attendus);
  });
});

describe("applying deadlines", () => {
  it("handles two decks due the same date in one distribution sharing one capacity", () => {
    const d = donnees();
    ajouterReglages(d, { reviews_per_day: 2 });
    const a = ajouterDeck(d);
    const b = ajouterDeck(d);
    enRetard(d, a.id, 3);
    enRetard(d, b.id, 3);
    echeance(d, { cible_kind: "deck", cible_id: a.id, deck_id: a.id, due_on: "2026-03-28" });
    echeance(d, { cible_kind: "deck", cible_id: b.id, deck_id: b.id, due_on: "2026-03-28" });
    const { applications, ecritures } = applyAllDeadlines(d, MAINTENANT);
    expect(applications).toEqual([
      {
        date: "2026-03-28",
        decks: [a.id, b.id].sort(),
        resultat: {
          avancees: 4,
          refusees: 2,
          joursRestants: 2,
          parJour: 2,
          neuves: 0,
          neuvesParJour: 0,
          tenable: false,
        },
      },
    ]);
    expect(ecritures).toHaveLength(4);
  });

  it("follows an exam that moved, skips past dates, and changes nothing when run again", () => {
    const d = donnees();
    ajouterReglages(d, { reviews_per_day: null });
    const deck = ajouterDeck(d, { subject_id: "m1" });
    const passe = ajouterDeck(d);
    const cartes = enRetard(d, deck.id, 4);
    const cartesDuPasse = enRetard(d, passe.id, 2);
    // Saved for 10 April; the exam has since moved to Saturday 28 March, 09:00.
    d.calendar_events.set("exam", {
      id: "exam",
      subject_id: "m1",
      is_exam: true,
      starts_at: "2026-03-28T08:00:00.000Z",
      deleted_at: null,
    });
    echeance(d, { cible_kind: "examen", cible_id: "exam", due_on: "2026-04-10" });
    echeance(d, { cible_kind: "deck", cible_id: passe.id, deck_id: passe.id, due_on: "2026-03-25" });
    const premier = applyAllDeadlines(d, MAINTENANT);
    expect(premier.applications.map(({ date, decks }) => ({ date, decks }))).toEqual([
      { date: "2026-03-28", decks: [deck.id] },
    ]);
    expect(dues(premier.ecritures)).toEqual(
      Object.fromEntries(cartes.map((c, i) => [c.id, i < 2 ? SAMEDI : VENDREDI])),
    );
    expect(cartesDuPasse.some((c) => dues(premier.ecritures)[c.id])).toBe(false);

    appliquer(d, premier.ecritures);
    expect(applyAllDeadlines(d, MAINTENANT).ecritures).toEqual([]);

    // The exam gone: its stored date speaks, and it concerns no deck.
    d.calendar_events.get("exam")!.deleted_at = MORT;
    expect(applyAllDeadlines(d, MAINTENANT).applications).toEqual([
      { date: "2026-04-10", decks: [], resultat: RESULTAT_NUL },
    ]);
  });

  it("takes dates earliest first, a card written once with its final day", () => {
    const d = donnees();
    ajouterReglages(d, { reviews_per_day: null });
    const deck = ajouterDeck(d, { subject_id: "m1" });
    const [carte] = enRetard(d, deck.id, 1);
    d.calendar_events.set("exam", {
      id: "exam",
      subject_id: "m1",
      starts_at: "2026-04-05T08:00:00.000Z",
      deleted_at: null,
    });
    echeance(d, { cible_kind: "examen", cible_id: "exam", due_on: "2026-04-05" });
    echeance(d, { cible_kind: "deck", cible_id: deck.id, deck_id: deck.id, due_on: "2026-03-27" });
    const { applications, ecritures } = applyAllDeadlines(d, MAINTENANT);
    expect(applications.map((a) => [a.date, a.resultat.avancees])).toEqual([
      ["2026-03-27", 1],
      ["2026-04-05", 0],
    ]);
    expect(ecritures).toEqual([{ kind: "put", table: "cards", id: carte!.id, patch: { due: VENDREDI } }]);
  });

  it("applyDeadlineOf gives the all-zero result when the target has no deck", () => {
    const d = donnees();
    const deck = ajouterDeck(d, { subject_id: "m1" });
    enRetard(d, deck.id, 2);
    d.calendar_events.set("exam", { id: "exam", subject_id: "m1", deleted_at: null });
    expect(applyDeadlineOf(d, "examen", "absent", "2026-03-28", MAINTENANT)).toEqual({
      resultat: RESULTAT_NUL,
      ecritures: [],
    });
    expect(applyDeadlineOf(d, "examen", "exam", "2026-03-28", MAINTENANT).resultat).toMatchObject({
      avancees: 2,
    });
  });
});
