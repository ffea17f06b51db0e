import { beforeEach, describe, expect, it, vi } from "vitest";
import {
  ecouterChangement,
  localDB,
  magasinDeLaFenetre,
  modifierMetaDistante,
  observerLesEcritures,
  flushLocalWrites,
} from "./localDB";
import { removeRow, writeRow } from "./ecriture";
import { removeDeckCascade, removeTreeCascade } from "./cascades";
import { removeFlashNote, updateFlashNoteFields, upsertFlashNote } from "../cards/magasin/notesFlash";
import { enregistrerSuppression, lireSuppressions, oublierSuppressions } from "./suppressions";
import { findInvisible, purgeInvisible, reattachNotes } from "../library/invisibles";
import type { WriteOp } from "./backend";
import { backendLent } from "../essais/backendsEssai";

const ids = (table: string) =>
  localDB
    .getAllSync(table)
    .map((ligne) => ligne.id)
    .sort();
const cartesDe = (note: string) =>
  localDB
    .getAllSync("cards")
    .filter((carte) => carte.note_id === note)
    .sort((a, b) => Number(a.template_index) - Number(b.template_index));

// A small tree: two years, with a subject under each, decks, notes, cards,
// documents and annotations hanging on it.
async function petitArbre() {
  await writeRow("academic_years", "a1", { label: "L1" });
  await writeRow("semesters", "s1", { year_id: "a1", label: "S1" });
  await writeRow("subjects", "m1", { semester_id: "s1", name: "Anatomie" });
  await writeRow("chapters", "c1", { subject_id: "m1", name: "Os" });
  await writeRow("chapters", "c2", { subject_id: "m1", name: "Muscles" });
  await writeRow("academic_years", "a2", { label: "L2" });
  await writeRow("semesters", "s2", { year_id: "a2", label: "S3" });
  await writeRow("subjects", "m2", { semester_id: "s2", name: "Physio" });
  await writeRow("chapters", "c3", { subject_id: "m2", name: "Coeur" });
  await writeRow("documents", "doc1", { chapter_id: "c1", subject_id: "m1", title: "Poly os" });
  await writeRow("documents", "doc2", { chapter_id: "c3", subject_id: "m2", title: "Poly coeur" });
  await writeRow("documents", "doc3", { chapter_id: "c3", subject_id: "m1", title: "Mixte" });
  await writeRow("doc_annotations", "an1", { document_id: "doc1" });
  await writeRow("decks", "k1", { chapter_id: "c2", subject_id: "m1", name: "Deck muscles" });
  await writeRow("decks", "k2", { chapter_id: "c3", name: "Deck coeur" });
  await writeRow("exams", "e1", { subject_id: "m1", title: "Partiel" });
  await writeRow("calendar_events", "ev1", { subject_id: "m1", title: "Cours" });
  await writeRow("calendar_events", "ev2", { subject_id: "m2", title: "TD" });
  await upsertFlashNote("n1", "k1", "cloze", { text: "{{c1::a}} {{c2::b}}" });
  await upsertFlashNote("n2", "k1", "basic", { front: "q", back: "r" });
}

beforeEach(async () => {
  vi.useRealTimers();
  observerLesEcritures(null);
  await magasinDeLaFenetre().charger(backendLent(1));
});

describe("writeRow", () => {
  it("fills defaults and created_at on creation, keeps created_at after, drops foreign fields", async () => {
    vi.useFakeTimers({ toFake: ["Date"] });
    vi.setSystemTime(new Date("2026-01-05T08:00:00.000Z"));
    const cree = await writeRow("chapters", "c", { name: "Os", couleur: "rouge" });
    expect(cree).toEqual({
      id: "c",
      subject_id: null,
      name: "Os",
      position: 0,
      status: "in_progress",
      created_at: "2026-01-05T08:00:00.000Z",
      updated_at: "2026-01-05T08:00:00.000Z",
      deleted_at: null,
      row_version: null,
    });
    vi.setSystemTime(new Date("2026-01-06T08:00:00.000Z"));
    const modifie = await writeRow("chapters", "c", { position: 0, status: "" });
    expect(modifie).toMatchObject({ name: "Os", status: "", created_at: "2026-01-05T08:00:00.000Z" });
    expect(await writeRow("semesters", "s", {})).not.toHaveProperty("created_at");
  });

  it("refuses a table outside the catalogue", async () => {
    await expect(writeRow("ailleurs", "x", {})).rejects.toThrow("table sync inconnue: ailleurs");
  });
});

describe("tree cascade", () => {
  it("deleting a subject unclassifies its documents and decks, clears exams and events, deletes chapters", async () => {
    await petitArbre();
    await removeTreeCascade("subjects", "m1");
    expect(ids("chapters")).toEqual(["c3"]);
    expect(ids("subjects")).toEqual(["m2"]);
    expect(ids("documents")).toEqual(["doc1", "doc2", "doc3"]);
    expect(localDB.getSync("documents", "doc1")).toMatchObject({ chapter_id: null, subject_id: null });
    expect(localDB.getSync("documents", "doc3")).toMatchObject({ chapter_id: "c3", subject_id: null });
    expect(localDB.getSync("decks", "k1")).toMatchObject({ chapter_id: null, subject_id: null });
    expect(localDB.getSync("decks", "k2")).toMatchObject({ chapter_id: "c3" });
    expect(localDB.getSync("exams", "e1")?.subject_id).toBeNull();
    expect(localDB.getSync("calendar_events", "ev2")?.subject_id).toBe("m2");
    expect(ids("doc_annotations")).toEqual(["an1"]);
  });

  it("deleting a year takes its semesters, subjects and chapters, and nothing of the other year", async () => {
    await petitArbre();
    await removeTreeCascade("academic_years", "a2");
    expect([ids("academic_years"), ids("semesters"), ids("subjects"), ids("chapters")]).toEqual([
      ["a1"],
      ["s1"],
      ["m1"],
      ["c1", "c2"],
    ]);
    expect(localDB.getSync("calendar_events", "ev2")?.subject_id).toBeNull();
    expect(localDB.getSync("documents", "doc3")).toMatchObject({ chapter_id: null, subject_id: "m1" });
  });

  it("is one bulk write and one change event", async () => {
    await petitArbre();
    for (let i = 0; i < 50; i++) await writeRow("documents", `x${i}`, { subject_id: "m1" });
    const journal: WriteOp[][] = [];
    observerLesEcritures((ops) => void journal.push(ops));
    let evenements = 0;
    const arreter = ecouterChangement(() => (evenements += 1));
    await removeTreeCascade("subjects", "m1");
    arreter();
    expect(evenements).toBe(1);
    expect(journal.length).toBe(1);
  });
});

describe("deck cascade and flash notes", () => {
  it("a new note gets its cards; an existing one keeps them", async () => {
    await writeRow("decks", "k", {});
    expect(await upsertFlashNote("n", "k", "basic_reversed", { front: "a", back: "b" })).toBe(2);
    expect(cartesDe("n").map((c) => [c.template_index, c.state, c.reps, c.is_leech])).toEqual([
      [0, "new", 0, false],
      [1, "new", 0, false],
    ]);
    await upsertFlashNote("n", "k", "basic_reversed", { front: "c", back: "d" });
    expect(cartesDe("n").length).toBe(2);
    expect(await upsertFlashNote("o", "k", "inconnu", {})).toBe(1);
    await expect(upsertFlashNote("p", "absent", "basic", {})).rejects.toThrow("Ce deck n'existe plus.");
  });

  it("editing a note's fields changes notes.fields and keeps the history of remaining cards", async () => {
    await petitArbre();
    await localDB.put("cards", { ...cartesDe("n1")[0]!, reps: 7 });
    await updateFlashNoteFields("n1", { text: "{{c1::a}} b" });
    expect(localDB.getSync("notes", "n1")?.fields).toEqual({ text: "{{c1::a}} b" });
    expect(cartesDe("n1").map((c) => [c.template_index, c.reps])).toEqual([[0, 7]]);
    await updateFlashNoteFields("n1", { text: "{{c1::a}} {{c4::b}} {{c9::c}}" });
    expect(cartesDe("n1").map((c) => [c.template_index, c.reps])).toEqual([
      [0, 7],
      [1, 0],
      [2, 0],
    ]);
    await expect(updateFlashNoteFields("absente", {})).rejects.toThrow("Note introuvable.");
  });

  it("removing a deck removes its notes, deleted-marked ones too, their cards and its own dates, and logs them", async () => {
    await petitArbre();
    await localDB.put("notes", {
      ...localDB.getSync("notes", "n2")!,
      deleted_at: "2025-01-01T00:00:00.000Z",
    });
    await writeRow("study_config", "sc", { deck_id: "k1" });
    for (const [id, ligne] of [
      ["d-deck", { deck_id: "k1", cible_kind: "deck", cible_id: "k1", due_on: "2026-02-01" }],
      ["d-ancienne", { deck_id: "k1", cible_kind: null, cible_id: null, due_on: "2026-02-01" }],
      ["d-autre-deck", { deck_id: "k2", cible_kind: "deck", cible_id: "k2", due_on: "2026-02-01" }],
      ["d-examen", { deck_id: null, cible_kind: "examen", cible_id: "k1", due_on: "2026-02-01" }],
    ] as const)
      await writeRow("deck_deadlines", id, ligne);
    await removeDeckCascade("k1");
    expect(ids("notes")).toEqual([]);
    expect(ids("cards")).toEqual([]);
    expect(ids("study_config")).toEqual(["sc"]);
    expect(ids("deck_deadlines").sort()).toEqual(["d-autre-deck", "d-examen"]);
    const journal = await lireSuppressions();
    expect(Object.keys(journal).sort()).toEqual(["k1", "n1", "n2"]);
    expect(journal.n1).toMatchObject({ t: "notes", deck: "k1" });
    expect(journal.k1).not.toHaveProperty("deck");
  });

  it("removing a note removes its cards and logs it with its deck", async () => {
    await petitArbre();
    await removeFlashNote("n2");
    expect(ids("notes")).toEqual(["n1"]);
    expect(cartesDe("n2")).toEqual([]);
    expect((await lireSuppressions()).n2).toMatchObject({ t: "notes", deck: "k1" });
  });
});

describe("deletion log", () => {
  it("keeps one entry with the later time, drops entries older than 400 days, forgets on demand", async () => {
    vi.useFakeTimers({ toFake: ["Date"] });
    vi.setSystemTime(new Date("2026-01-05T08:00:00.000Z"));
    await modifierMetaDistante("suppressions", () => ({
      vieux: { t: "notes", at: "2024-11-30T00:00:00.000Z" },
    }));
    enregistrerSuppression("n", "notes", "k");
    vi.setSystemTime(new Date("2026-01-05T09:00:00.000Z"));
    enregistrerSuppression("n", "notes", "k");
    enregistrerSuppression("j", "j_suivis");
    expect(await lireSuppressions()).toEqual({
      n: { t: "notes", at: "2026-01-05T09:00:00.000Z", deck: "k" },
      j: { t: "j_suivis", at: "2026-01-05T09:00:00.000Z" },
    });
    await oublierSuppressions(["n"]);
    expect(Object.keys(await lireSuppressions())).toEqual(["j"]);
  });

  // The flush's read and write happen on the key's chain, so an entry from
  // another device stored in between is not overwritten.
  it("keeps an entry from another device arriving while it writes", async () => {
    await magasinDeLaFenetre().charger(backendLent(10));
    enregistrerSuppression("ici", "notes");
    await new Promise((r) => setTimeout(r, 1));
    const distante = modifierMetaDistante("suppressions", (v) => ({
      ...(v as object),
      ailleurs: { t: "decks", at: new Date().toISOString() },
    }));
    await distante;
    expect(Object.keys(await lireSuppressions()).sort()).toEqual(["ailleurs", "ici"]);
  });
});

describe("invisible data", () => {
  it("finds orphans, purges them with their media, and reports failures", async () => {
    await petitArbre();
    await removeRow("decks", "k1");
    await removeRow("semesters", "s2");
    await writeRow("documents", "seul", { title: "Sans place", size_bytes: 12 });
    await writeRow("notes", "img", {
      deck_id: "k1",
      type: "image_occlusion",
      fields: { imageKey: "img:a.png", extra: '<img data-mkey="img:b.png">' },
    });
    const liste = await findInvisible();
    expect(liste.documents).toEqual([{ id: "seul", title: "Sans place", size: 12, fichierPresent: false }]);
    expect(liste.notes.map((n) => [n.id, n.cartes.length, n.medias])).toEqual([
      ["n1", 2, []],
      ["n2", 1, []],
      ["img", 0, ["img:a.png", "img:b.png"]],
    ]);
    expect(liste.noeuds).toEqual([
      { table: "subjects", id: "m2", nom: "Physio", raison: "matière sans semestre" },
    ]);
    expect([liste.totalCartes, liste.total]).toEqual([3, 5]);

    const supprimes: string[] = [];
    const bilan = await purgeInvisible(liste, {
      deleteDocument: async (id) => {
        await removeRow("documents", id);
      },
      supprimerImage: async (cle) => {
        if (cle === "img:b.png") throw new Error("disque plein");
        supprimes.push(cle);
      },
    });
    expect(bilan).toEqual({
      documents: 1,
      notes: 3,
      noeuds: 1,
      cartes: 3,
      medias: 1,
      echecs: [{ quoi: "image img:b.png", pourquoi: "disque plein" }],
    });
    expect((await findInvisible()).noeuds).toEqual([
      { table: "chapters", id: "c3", nom: "Coeur", raison: "chapitre sans matière" },
    ]);
  });

  it("moves notes to an existing deck only", async () => {
    await petitArbre();
    expect(await reattachNotes(["n1", "absente"], "k2")).toBe(1);
    expect(localDB.getSync("notes", "n1")?.deck_id).toBe("k2");
    await expect(reattachNotes(["n2"], "perdu")).rejects.toThrow("Deck de destination inexistant.");
    await flushLocalWrites();
  });
});
