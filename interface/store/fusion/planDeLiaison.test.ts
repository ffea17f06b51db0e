// The link plan between this device's data and iCloud's, and its rewrites
// applied to the store.
import { beforeEach, describe, expect, it } from "vitest";
import { appliquerDistant, localDB, magasinDeLaFenetre } from "../localDB";
import { creerBackendMemoire } from "../backendMemoire";
import type { Row, Valeur } from "../catalogue";
import {
  cleDeContenu,
  planDeLiaison,
  reecritureDeLiaison,
  reecritureMetaDeLiaison,
  type JeuDeDonnees,
} from ".";

const AVANT = "2026-01-01T00:00:00.000Z";
const APRES = "2026-02-01T00:00:00.000Z";
const T = new Date("2026-03-01T12:00:00.000Z");

function jeu(tables: Record<string, ({ id: string } & Record<string, Valeur>)[]>): JeuDeDonnees {
  return {
    tables: Object.fromEntries(
      Object.entries(tables).map(([table, lignes]) => [
        table,
        lignes.map((l): Row => ({ updated_at: AVANT, deleted_at: null, ...l })),
      ]),
    ),
  };
}

const ICLOUD = jeu({
  academic_years: [{ id: "R-a", label: "PASS 2025" }],
  semesters: [{ id: "R-s", year_id: "R-a", label: "S1" }],
  subjects: [
    { id: "R-m1", semester_id: "R-s", name: "Cardiologie" },
    { id: "R-m2", semester_id: "R-s", name: "Anatomie" },
    { id: "R-m4", semester_id: "R-s", name: "Chirurgie digestive" },
    { id: "R-m5", semester_id: "R-s", name: "Chirurgie digitale" },
    { id: "R-m6", semester_id: "R-s", name: "Neurologie" },
  ],
  chapters: [{ id: "R-c1", subject_id: "R-m1", name: "ECG" }],
  documents: [{ id: "R-doc1", chapter_id: "R-c1", title: "Poly ECG", size_bytes: 100 }],
  decks: [{ id: "R-k1", chapter_id: "R-c1", name: "Cardio" }],
  notes: [
    {
      id: "R-n1",
      deck_id: "R-k1",
      type: "basic",
      fields: { front: '<b>Cœur</b> <img data-mkey="img:1.png" src="blob:abc">', back: "Pompe", tags: ["a"] },
    },
  ],
  cards: [{ id: "R-card1", note_id: "R-n1", template_index: 0, last_review: AVANT }],
  review_logs: [{ id: "R-log1", card_id: "R-card1", reviewed_at: AVANT, rating: 3 }],
  event_types: [{ id: "R-t", name: "CM" }],
});

const CET_APPAREIL = jeu({
  academic_years: [{ id: "L-a", label: "P1 2025-2026" }],
  semesters: [
    { id: "L-s", year_id: "L-a", label: "Semestre 1" },
    { id: "L-s2", year_id: "L-a", label: "S2" },
  ],
  subjects: [
    { id: "L-m1", semester_id: "L-s", name: "Cardio" },
    { id: "L-m2", semester_id: "L-s", name: "Chir dig" },
    { id: "L-m3", semester_id: "L-s", name: "Neurologe" },
    { id: "L-m4", semester_id: "L-s", name: "Anatomie" },
    { id: "L-m9", semester_id: "L-s2", name: "Cardiologie" },
  ],
  chapters: [
    { id: "L-c1", subject_id: "L-m1", name: "ecg" },
    { id: "L-c9", subject_id: "L-m9", name: "ECG" },
  ],
  documents: [
    { id: "L-doc1", chapter_id: "L-c1", title: "poly ecg", size_bytes: 100 },
    { id: "L-doc2", chapter_id: "L-c1", title: "Annales", size_bytes: 200 },
  ],
  decks: [{ id: "L-k1", chapter_id: "L-c1", name: "cardio" }],
  notes: [
    {
      id: "L-n1",
      deck_id: "L-k1",
      type: "basic",
      fields: {
        back: "pompe ",
        front: '<b>CŒUR</b>  <img data-mkey="img:1.png" src="asset://localhost/x/1.png">',
        tags: ["b"],
      },
    },
    { id: "L-n2", deck_id: "L-k1", type: "basic", fields: { front: "Valve", back: "mitrale" } },
  ],
  cards: [
    { id: "L-card1", note_id: "L-n1", template_index: 0, last_review: APRES },
    { id: "L-card2", note_id: "L-n2", template_index: 0 },
  ],
  review_logs: [
    { id: "L-log1", card_id: "L-card1", reviewed_at: AVANT, rating: 3 },
    { id: "L-log2", card_id: "L-card1", reviewed_at: APRES, rating: 4 },
  ],
  event_types: [{ id: "L-t", name: "cm", updated_at: APRES }],
});

describe("the link plan", () => {
  const plan = planDeLiaison(CET_APPAREIL, ICLOUD, new Set(["L-m4"]));

  it("matches the same rows, with the level and the path in the merged tree", () => {
    expect(plan.rapprochements.map((r) => [r.table, r.localId, r.distantId, r.niveau, r.chemin])).toEqual([
      ["academic_years", "L-a", "R-a", "egal", ""],
      ["semesters", "L-s", "R-s", "egal", "PASS 2025"],
      ["subjects", "L-m1", "R-m1", "egal", "PASS 2025 › S1"],
      ["subjects", "L-m3", "R-m6", "probable", "PASS 2025 › S1"],
      ["chapters", "L-c1", "R-c1", "egal", "PASS 2025 › S1 › Cardiologie"],
      ["documents", "L-doc1", "R-doc1", "egal", "PASS 2025 › S1 › Cardiologie › ECG"],
      ["decks", "L-k1", "R-k1", "egal", "PASS 2025 › S1 › Cardiologie › ECG"],
    ]);
    expect(plan.docsReunis).toEqual([{ localId: "L-doc1", titre: "poly ecg" }]);
    expect(plan.decksReunis).toEqual(["L-k1"]);
  });

  it("lists ambiguous rows and what is new, a subject under an unmatched semester included", () => {
    expect(plan.ambigus).toEqual([
      {
        table: "subjects",
        localId: "L-m2",
        libelle: "Chir dig",
        chemin: "PASS 2025 › S1",
        candidats: ["Chirurgie digestive", "Chirurgie digitale"],
      },
    ]);
    expect(plan.ajouts).toEqual([
      { table: "semesters", libelle: "S2", chemin: "PASS 2025" },
      { table: "subjects", libelle: "Chir dig", chemin: "PASS 2025 › S1" },
      { table: "subjects", libelle: "Anatomie", chemin: "PASS 2025 › S1" },
      { table: "subjects", libelle: "Cardiologie", chemin: "PASS 2025 › S2" },
      { table: "chapters", libelle: "ECG", chemin: "PASS 2025 › S2 › Cardiologie" },
      { table: "documents", libelle: "Annales", chemin: "PASS 2025 › S1 › Cardiologie › ECG" },
    ]);
  });

  it("matches notes by content, cards by template, other rows by natural key", () => {
    expect(Object.fromEntries(plan.remap)).toEqual({
      "L-a": "R-a",
      "L-s": "R-s",
      "L-m1": "R-m1",
      "L-m3": "R-m6",
      "L-c1": "R-c1",
      "L-doc1": "R-doc1",
      "L-k1": "R-k1",
      "L-n1": "R-n1",
      "L-card1": "R-card1",
      "L-log1": "R-log1",
      "L-t": "R-t",
    });
    expect(plan.cartes).toEqual({ reunies: 1, ajoutees: 1, revisions: 1 });
    expect([...plan.contenuLocal].sort()).toEqual(["R-card1", "R-t"]);
  });

  it("moves the rows onto iCloud's ids once applied", async () => {
    await magasinDeLaFenetre().charger(creerBackendMemoire());
    await appliquerDistant(
      Object.entries(CET_APPAREIL.tables).flatMap(([table, lignes]) =>
        (lignes ?? []).map((row) => ({ kind: "put" as const, table, row })),
      ),
    );
    const ops = reecritureDeLiaison(plan, CET_APPAREIL, T);
    expect(ops.filter((op) => op.kind === "put").map((op) => op.kind === "put" && op.row.id)).toEqual([
      "L-s2", // its year moved
      "L-m2", // their semester moved
      "L-m4",
      "L-doc2", // its chapter moved
      "L-n2", // its deck moved
      "R-card1", // newer here: comes back under the remote id
      "R-t",
      "L-log2", // its card moved
    ]);
    await appliquerDistant(ops);

    const t = T.toISOString();
    expect(localDB.getSync("cards", "L-card1")).toBeUndefined();
    expect(localDB.getSync("cards", "R-card1")).toMatchObject({
      note_id: "R-n1",
      last_review: APRES,
      updated_at: t,
    });
    expect(localDB.getSync("review_logs", "L-log2")).toMatchObject({ card_id: "R-card1", updated_at: t });
    expect(localDB.getSync("semesters", "L-s2")?.year_id).toBe("R-a");
    expect(localDB.getSync("subjects", "L-m9")).toMatchObject({ semester_id: "L-s2", updated_at: AVANT });
    expect(localDB.getSync("notes", "L-n2")?.deck_id).toBe("R-k1");
    for (const r of plan.rapprochements) expect(localDB.getSync(r.table, r.localId)).toBeUndefined();
    expect(localDB.getSync("notes", "L-n1")).toBeUndefined();
    expect(localDB.getSync("academic_years", "L-a")).toBeUndefined();
    expect(localDB.getSync("event_types", "R-t")).toMatchObject({ name: "cm" });
  });

  it("drops the merged documents and decks from the meta values", () => {
    const meta = {
      docFiles: { "L-doc1": "Cours/a.pdf", "L-doc2": "Cours/b.pdf" },
      docFingerprints: { "L-doc1": "x" },
      "annote.projection": { "L-doc1": 1, "L-doc2": 2 },
      deckDirs: { "L-k1": "Decks/Cardio", autre: "Decks/Autre" },
      suppressions: { "L-doc1": { t: "notes", at: AVANT } },
    };
    expect(reecritureMetaDeLiaison(plan, meta)).toEqual({
      docFiles: { "L-doc2": "Cours/b.pdf" },
      docFingerprints: {},
      "annote.projection": { "L-doc2": 2 },
      deckDirs: { autre: "Decks/Autre" },
      suppressions: { "L-doc1": { t: "notes", at: AVANT } },
    });
  });
});

describe("the note content key", () => {
  it.each([
    [
      "tags, key order, case, accents and spaces",
      { front: "Éte  ", back: "x", tags: ["a"] },
      { back: "X", front: "ete", tags: [] },
      true,
    ],
    [
      "vault images whatever their address",
      { front: '<img src="/home/u/_Images/1.png" data-mkey="img:1.png">' },
      { front: '<img data-mkey="img:1.png">' },
      true,
    ],
    ["local addresses", { front: '<img src="file:///tmp/a.png">' }, { front: "<img>" }, true],
    ["remote addresses count", { front: '<img src="https://a/1.png">' }, { front: "<img>" }, false],
    ["different text", { front: "Aorte" }, { front: "Veine" }, false],
  ])("%s", (_, a, b, egales) => {
    expect(cleDeContenu("basic", a) === cleDeContenu("basic", b)).toBe(egales);
  });

  it("depends on the type", () => {
    expect(cleDeContenu("basic", { front: "a" })).not.toBe(cleDeContenu("basic_reversed", { front: "a" }));
  });
});

describe("rows kept apart and rows without a counterpart's parent", () => {
  it("never matches a subject whose semester has no counterpart, nor its content", () => {
    const local = jeu({
      academic_years: [{ id: "a", label: "PASS" }],
      semesters: [{ id: "s", year_id: "a", label: "S1" }],
      subjects: [{ id: "m", semester_id: "s", name: "Cardiologie" }],
      chapters: [{ id: "c", subject_id: "m", name: "ECG" }],
    });
    const distant = jeu({
      academic_years: [{ id: "ra", label: "PASS" }],
      semesters: [{ id: "rs", year_id: "ra", label: "S2" }],
      subjects: [{ id: "rm", semester_id: "rs", name: "Cardiologie" }],
      chapters: [{ id: "rc", subject_id: "rm", name: "ECG" }],
    });
    const plan = planDeLiaison(local, distant);
    expect(Object.fromEntries(plan.remap)).toEqual({ a: "ra" });
    expect(plan.ajouts.map((a) => a.table)).toEqual(["semesters", "subjects", "chapters"]);
  });
});
