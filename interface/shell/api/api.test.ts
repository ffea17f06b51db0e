// The data façade over the store (memory back-end): the course tree, decks,
// notes, dashboards and calendar, with the edge cases the screens meet.
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { flushLocalWrites, localDB, magasinDeLaFenetre } from "../../store/localDB";
import { removeRow, writeRow, type Patch } from "../../store/ecriture";
import { api } from ".";
import { backendLent, type BackendEssai } from "../../essais/backendsEssai";

let backend: BackendEssai;
const ecritures = async () => {
  await flushLocalWrites();
  return backend.ecritures.flat();
};
const lignes = (table: string) => localDB.getAllSync(table);
const echec = (promesse: Promise<unknown>) =>
  promesse.then(
    () => "réussi",
    (e: unknown) => (e instanceof Error ? e.message : String(e)),
  );
const fixerHeure = (iso: string) => {
  vi.useFakeTimers({ toFake: ["Date"] });
  vi.setSystemTime(new Date(iso));
};

beforeEach(async () => {
  backend = backendLent(0);
  await magasinDeLaFenetre().charger(backend);
});
afterEach(() => {
  vi.useRealTimers();
});

describe("course tree", () => {
  it("answers an equal existing year and writes nothing; a merely similar name creates", async () => {
    const pass = await api.createYear("PASS 2025");
    expect(pass).toMatchObject({ label: "PASS 2025", semesters: [] });
    const avant = (await ecritures()).length;

    expect(await api.createYear("P1 2025-2026")).toEqual({ id: pass.id, label: "PASS 2025", semesters: [] });
    expect((await ecritures()).length).toBe(avant);
    expect(lignes("academic_years")).toHaveLength(1);

    const autre = await api.createYear("PASS");
    expect(autre.id).not.toBe(pass.id);
    expect(localDB.getSync("academic_years", pass.id)?.position).toBe(1);
    expect(localDB.getSync("academic_years", autre.id)?.position).toBe(2);
  });

  it("looks for equals among the parent's children only, and places new nodes last", async () => {
    const a1 = await api.createYear("DFGSM2");
    const a2 = await api.createYear("DFGSM3");
    const s1 = await api.createSemester(a1.id, "S3");
    expect((await api.createSemester(a1.id, "Semestre 3")).id).toBe(s1.id);
    const s2 = await api.createSemester(a2.id, "Semestre 3");
    expect(s2.id).not.toBe(s1.id);

    const cardio = await api.createSubject(s1.id, "Cardio", "#e11d48");
    expect(cardio).toMatchObject({ name: "Cardio", color: "#e11d48", chapters: [] });
    expect(await api.createSubject(s1.id, "Cardiologie", "#000000")).toEqual(cardio);
    await api.createSubject(s1.id, "Pneumo");
    const ecg = await api.createChapter(cardio.id, "ECG");
    const souffles = await api.createChapter(cardio.id, "Souffles");
    expect(ecg).toEqual({ id: ecg.id, name: "ECG", subjectId: cardio.id, position: 1 });
    expect(souffles.position).toBe(2);
    expect(await api.createChapter(cardio.id, "ecg")).toEqual(ecg);
  });

  it("shows live nodes by position, without children of missing or deleted parents", async () => {
    const ligne = (table: string, id: string, valeurs: Patch) => writeRow(table, id, valeurs);
    await ligne("academic_years", "a2", { label: "A2", position: 2 });
    await ligne("academic_years", "a1", { label: "A1" });
    await ligne("semesters", "s1", { year_id: "a1", label: "S1" });
    await ligne("semesters", "orphelin", { year_id: "absent", label: "S?" });
    await ligne("subjects", "m2", { semester_id: "s1", name: "B", position: 5, color: "#111" });
    await ligne("subjects", "m1", { semester_id: "s1", name: "A", position: 1 });
    await ligne("chapters", "c1", { subject_id: "m1", name: "C", position: 3 });
    await ligne("subjects", "m3", { semester_id: "s1", name: "Supprimée" });
    await ligne("chapters", "c3", { subject_id: "m3", name: "Sous une matière supprimée" });
    await removeRow("subjects", "m3");

    expect(await api.tree()).toEqual([
      {
        id: "a1",
        label: "A1",
        semesters: [
          {
            id: "s1",
            label: "S1",
            subjects: [
              {
                id: "m1",
                name: "A",
                color: null,
                chapters: [{ id: "c1", name: "C", subjectId: "m1", position: 3 }],
              },
              { id: "m2", name: "B", color: "#111", chapters: [] },
            ],
          },
        ],
      },
      { id: "a2", label: "A2", semesters: [] },
    ]);
  });

  it("renames, updates, orders and deletes; a node gone meanwhile is not brought back", async () => {
    const annee = await api.createYear("PASS");
    const semestre = await api.createSemester(annee.id, "S1");
    const m = await api.createSubject(semestre.id, "Anatomie", "#123456");
    const [c1, c2] = [await api.createChapter(m.id, "Os"), await api.createChapter(m.id, "Muscles")];
    await writeRow("decks", "k", { subject_id: m.id, chapter_id: c1.id, name: "Deck" });

    expect(await api.updateSubject(m.id, { name: "Anat" })).toEqual({ ok: true });
    expect(localDB.getSync("subjects", m.id)).toMatchObject({ name: "Anat", color: "#123456" });
    await api.reorderChapters(m.id, [c2.id, c1.id]);
    expect([c1.id, c2.id].map((id) => localDB.getSync("chapters", id)?.position)).toEqual([1, 0]);

    const avant = lignes("subjects").length;
    expect(await api.renameSubject("absente", "Fantôme")).toEqual({ ok: true });
    await api.updateSubject("absente", { color: "#fff" });
    await api.reorderSubjects(semestre.id, ["absente"]);
    expect(lignes("subjects")).toHaveLength(avant);

    expect(await api.deleteSemester(semestre.id)).toEqual({ ok: true });
    expect(lignes("subjects")).toHaveLength(0);
    expect(lignes("chapters")).toHaveLength(0);
    expect(localDB.getSync("decks", "k")).toMatchObject({ subject_id: null, chapter_id: null });
  });
});

// A deck filed under a chapter, with three notes: a cloze of two cards, a
// basic, and one in a deleted deck.
async function decksEtNotes() {
  await writeRow("subjects", "m", { name: "Cardio" });
  await writeRow("chapters", "c", { subject_id: "m", name: "ECG" });
  const deck = await api.createDeck("ECG", "c");
  const autre = await api.createDeck("Autre");
  vi.setSystemTime(new Date("2026-01-05T08:00:00.000Z"));
  const cloze = await api.createNote(deck.id, "cloze", { text: "{{c1::P}} puis {{c2::QRS}}", tags: ["x"] });
  vi.setSystemTime(new Date("2026-01-06T08:00:00.000Z"));
  const basique = await api.createNote(deck.id, "basic", { front: "<b>Cœur</b>", back: "pompe" });
  vi.setSystemTime(new Date("2026-01-10T08:00:00.000Z"));
  return { deck, autre, cloze, basique };
}

describe("decks and notes", () => {
  beforeEach(() => fixerHeure("2026-01-05T08:00:00.000Z"));

  it("creates notes with their cards and lists a deck's notes page by page", async () => {
    const { deck, cloze, basique } = await decksEtNotes();
    expect(cloze.cards).toBe(2);
    expect(basique.cards).toBe(1);

    const tout = await api.listDeckNotes(deck.id);
    expect(tout.total).toBe(2);
    expect(tout.notes.map((n) => n.id)).toEqual([basique.note.id, cloze.note.id]);
    expect(tout.notes[1]).toMatchObject({
      type: "cloze",
      cardCount: 2,
      suspendedCount: 0,
      aiGenerated: false,
    });

    expect((await api.listDeckNotes(deck.id, { q: "qrs" })).notes.map((n) => n.id)).toEqual([cloze.note.id]);
    expect((await api.listDeckNotes(deck.id, { offset: 1, limit: 5 })).notes.map((n) => n.id)).toEqual([
      cloze.note.id,
    ]);
    expect(await api.setNoteSuspended(cloze.note.id, true)).toEqual({ changed: 2 });
    expect(await api.setNoteSuspended(cloze.note.id, true)).toEqual({ changed: 0 });
    const enPause = await api.listDeckNotes(deck.id, { onlySuspended: true });
    expect([enPause.total, enPause.suspended, enPause.notes.map((n) => n.id)]).toEqual([
      1,
      1,
      [cloze.note.id],
    ]);
    expect((await api.getNote(cloze.note.id)).note).toMatchObject({ cardCount: 2, suspendedCount: 2 });
  });

  it("counts each deck's cards and files it under its chapter's subject", async () => {
    const { deck, autre, basique } = await decksEtNotes();
    await api.updateNote(basique.note.id, { front: "x", back: "y" });
    const carte = lignes("cards").find((c) => c.note_id === basique.note.id)!;
    await writeRow("cards", carte.id, { state: "review", due: "2026-02-01T00:00:00.000Z" });
    await api.updateDeck(autre.id, { badge: "  cardio  ", badgeCouleur: "" });

    const { decks } = await api.listDecks();
    expect(decks.find((d) => d.id === deck.id)).toMatchObject({
      chapterId: "c",
      subjectId: "m",
      total: 3,
      due: 2,
      fresh: 2,
    });
    expect(decks.find((d) => d.id === autre.id)).toMatchObject({
      badge: "cardio",
      badgeCouleur: null,
      total: 0,
    });
    await api.updateDeck(autre.id, { badge: "   " });
    expect(localDB.getSync("decks", autre.id)?.badge).toBeNull();
  });

  it("fails on notes that are gone and on a missing target deck", async () => {
    const { deck, autre, cloze } = await decksEtNotes();
    expect(await echec(api.getNote("absente"))).toBe("Cette carte n'existe plus.");
    expect(await echec(api.moveNotes([cloze.note.id], "absent"))).toBe("Deck de destination inexistant.");
    expect(await api.moveNotes([cloze.note.id, "absente"], autre.id)).toEqual({ moved: 1 });
    await api.deleteNote(cloze.note.id);
    expect(await echec(api.getNote(cloze.note.id))).toBe("Cette carte n'existe plus.");
    expect(await echec(api.createNote("absent", "basic", {}))).toBe(
      "Ce deck n'existe plus. Choisis un autre deck avant d'enregistrer.",
    );
    await api.deleteDeck(deck.id);
    expect(lignes("cards").map((c) => c.note_id)).toEqual([]);
  });

  it.each([
    ["bold markup and a non-breaking-space entity", "<b>Cœur</b>&nbsp;", null, true],
    ["spaces and case", "  CŒUR ", null, true],
    ["the note being edited", "cœur", "basique", false],
    ["a cloze note's text", "{{c1::p}} puis {{c2::qrs}}", null, true],
    ["another text", "Cœurs", null, false],
    ["an empty text", "<br>&nbsp; ", null, false],
  ])("checks duplicates: %s", async (_, texte, ignorer, attendu) => {
    const { basique } = await decksEtNotes();
    await writeRow("notes", "supprimee", { deck_id: "x", type: "basic", fields: { front: "Cœurs" } });
    await removeRow("notes", "supprimee");
    const id = ignorer === "basique" ? basique.note.id : null;
    expect(await api.checkDuplicate(texte, id)).toEqual({ duplicate: attendu });
  });
});

describe("totals and the home screen", () => {
  it("counts cards of live notes of live decks, leeches included", async () => {
    fixerHeure("2026-01-10T08:00:00.000Z");
    await writeRow("decks", "k", { name: "K" });
    await writeRow("notes", "n", { deck_id: "k", type: "basic" });
    await writeRow("notes", "n-sans-deck", { deck_id: "supprime", type: "basic" });
    const carte = (id: string, note: string, valeurs: Patch) =>
      writeRow("cards", id, { note_id: note, ...valeurs });
    await carte("c1", "n", { state: "new", due: "2026-01-01T00:00:00.000Z" });
    await carte("c2", "n", { state: "review", due: "2026-01-09T00:00:00.000Z", is_leech: true });
    await carte("c3", "n", { state: "review", due: "2026-01-09T00:00:00.000Z", suspended: true });
    await carte("c4", "n", { state: "review", due: "2026-01-11T00:00:00.000Z" });
    await carte("c5", "n-sans-deck", { state: "new", due: "2026-01-01T00:00:00.000Z" });
    await carte("c6", "absente", { state: "new" });
    expect(await api.stats()).toEqual({ total: 4, due: 2, fresh: 1, leeches: 1 });
  });

  it("gives retention, recent reviews, the streak across a clock change, the next exam", async () => {
    // Monday 30 March 2026, the day after the change to summer time.
    fixerHeure("2026-03-30T08:00:00.000Z");
    const journal = (id: string, le: string, etat: string, note: number) =>
      writeRow("review_logs", id, { card_id: "c", reviewed_at: le, state_before: etat, rating: note });
    await journal("l1", "2026-03-30T06:00:00.000Z", "review", 3);
    await journal("l2", "2026-03-28T23:30:00.000Z", "review", 1); // Sunday 29, 00:30 in Paris
    await journal("l3", "2026-03-28T22:30:00.000Z", "new", 3); // Saturday 28, 23:30 in Paris
    await journal("l4", "2026-03-25T10:00:00.000Z", "review", 4);
    await journal("l5", "2026-03-20T10:00:00.000Z", "review", 2);
    await writeRow("calendar_events", "passe", {
      title: "Partiel 0",
      is_exam: true,
      starts_at: "2026-03-01T08:00:00.000Z",
    });
    await writeRow("calendar_events", "e2", {
      title: "Partiel 2",
      is_exam: true,
      starts_at: "2026-06-10T08:00:00.000Z",
    });
    await writeRow("calendar_events", "e1", {
      title: "Partiel 1",
      is_exam: true,
      starts_at: "2026-05-10T08:00:00.000Z",
    });
    await writeRow("calendar_events", "cours", { title: "Cours", starts_at: "2026-04-01T08:00:00.000Z" });
    await writeRow("documents", "d", { title: "Poly" });

    expect(await api.dashboard()).toEqual({
      counts: { total: 0, due: 0, fresh: 0 },
      retention: 2 / 4,
      reviews: { d7: 4 },
      streak: 3,
      nextExam: { title: "Partiel 1", examDate: "2026-05-10" },
      content: { docs: 1 },
    });
    // The next day without a review yet: the streak counts from yesterday.
    vi.setSystemTime(new Date("2026-03-31T08:00:00.000Z"));
    expect((await api.dashboard()).streak).toBe(3);
    vi.setSystemTime(new Date("2026-04-01T08:00:00.000Z"));
    expect((await api.dashboard()).streak).toBe(0);
  });

  it("has no retention without reviews of review cards", async () => {
    expect((await api.dashboard()).retention).toBeNull();
  });

  it("gives the next exam's day in the device's zone: an exam at local midnight is on its own day", async () => {
    fixerHeure("2026-05-01T08:00:00.000Z");
    await writeRow("calendar_events", "minuit", {
      title: "Partiel de minuit",
      is_exam: true,
      starts_at: "2026-05-09T22:00:00.000Z",
    });
    expect((await api.dashboard()).nextExam).toEqual({ title: "Partiel de minuit", examDate: "2026-05-10" });
  });
});

describe("exam preparation", () => {
  it("lists coming exams with the work their subject's cards still ask for", async () => {
    fixerHeure("2026-05-01T08:00:00.000Z");
    const annee = await api.createYear("PASS");
    const semestre = await api.createSemester(annee.id, "S2");
    const m = await api.createSubject(semestre.id, "Cardio");
    const ch = await api.createChapter(m.id, "ECG");
    await writeRow("decks", "k", { chapter_id: ch.id, name: "Deck" });
    await writeRow("notes", "n", { deck_id: "k", type: "basic" });
    const carte = (id: string, valeurs: Patch) => writeRow("cards", id, { note_id: "n", ...valeurs });
    await carte("neuve1", { state: "new", due: "2026-04-01T00:00:00.000Z" });
    await carte("neuve2", { state: "new", due: "2026-04-01T00:00:00.000Z", suspended: true });
    await carte("retard", { state: "review", due: "2026-04-30T00:00:00.000Z" });
    await carte("avant", { state: "review", due: "2026-05-05T00:00:00.000Z" });
    await carte("apres", { state: "review", due: "2026-06-01T00:00:00.000Z" });
    await carte("pause", { state: "review", due: "2026-04-30T00:00:00.000Z", suspended: true });
    const examen = (id: string, valeurs: Patch) =>
      writeRow("calendar_events", id, { is_exam: true, ...valeurs });
    await examen("ecg", { title: "ECG", subject_id: m.id, starts_at: "2026-05-11T06:00:00.000Z" });
    await examen("en-cours", {
      title: "Long",
      starts_at: "2026-04-30T08:00:00.000Z",
      ends_at: "2026-05-02T08:00:00.000Z",
    });
    await examen("fini", {
      title: "Fini",
      starts_at: "2026-04-29T08:00:00.000Z",
      ends_at: "2026-04-29T10:00:00.000Z",
    });
    for (let i = 0; i < 14; i++)
      await examen(`x${i}`, { title: `X${i}`, starts_at: `2026-07-${String(i + 10)}T08:00:00.000Z` });

    const { exams, subjects } = await api.examPrep();
    expect(exams).toHaveLength(12);
    expect(exams.slice(0, 2).map((e) => e.eventId)).toEqual(["en-cours", "ecg"]);
    expect(exams[1]).toEqual({
      eventId: "ecg",
      title: "ECG",
      examDate: "2026-05-11T06:00:00.000Z",
      subjectId: m.id,
      subjectName: "Cardio",
      workload: { daysUntil: 10, total: 6, fresh: 2, dueByExam: 2, overdue: 1, perDay: 1, newPerDay: 1 },
    });
    expect(exams[0]!.workload).toBeNull();
    expect(subjects).toEqual([{ id: m.id, name: "Cardio" }]);
  });
});

describe("calendar", () => {
  it("lists events starting within both bounds, and creates them with defaults", async () => {
    const ev = await api.createEvent({
      title: "Partiel",
      startsAt: "2026-01-10T08:00:00.000Z",
      isExam: true,
    });
    expect(ev).toEqual({
      id: ev.id,
      title: "Partiel",
      startsAt: "2026-01-10T08:00:00.000Z",
      endsAt: null,
      allDay: false,
      isExam: true,
      subjectId: null,
      typeId: null,
      color: null,
      location: null,
      notes: null,
      googleId: null,
    });
    expect(
      await api.createEventsBulk([
        { title: "Avant", startsAt: "2026-01-09T23:59:59.999Z" },
        { title: "Fin", startsAt: "2026-01-11T08:00:00.000Z" },
      ]),
    ).toEqual({ created: 2 });
    const { events } = await api.listEvents("2026-01-10T08:00:00.000Z", new Date("2026-01-11T08:00:00.000Z"));
    expect(events.map((e) => e.title)).toEqual(["Partiel", "Fin"]);

    await api.updateEvent(ev.id, { location: "Amphi A", isExam: false });
    expect(localDB.getSync("calendar_events", ev.id)).toMatchObject({
      location: "Amphi A",
      is_exam: false,
      title: "Partiel",
    });
    await api.deleteEvent(ev.id);
    expect((await api.listEvents(0, Date.parse("2027-01-01"))).events).toHaveLength(2);
  });

  it("gives types in order with the default colour and position", async () => {
    const td = await api.createEventType({ name: "TD" });
    expect(td).toEqual({ id: td.id, name: "TD", color: "#3f51b5", position: 9999 });
    await api.createEventType({ name: "CM", color: "#ff0000", position: 1 });
    await writeRow("event_types", "sans-couleur", { name: "TP", color: null, position: 2 });
    expect((await api.listEventTypes()).types.map((t) => [t.name, t.color])).toEqual([
      ["CM", "#ff0000"],
      ["TP", "#3f51b5"],
      ["TD", "#3f51b5"],
    ]);
    await api.updateEventType(td.id, { position: 0 });
    await api.deleteEventType("sans-couleur");
    expect((await api.listEventTypes()).types.map((t) => t.name)).toEqual(["TD", "CM"]);
  });
});
