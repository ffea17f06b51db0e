// Merging course-tree nodes in the store (memory back-end): references in
// every table, the merge record, rows that arrive after the merge.
import { beforeEach, describe, expect, it } from "vitest";
import { appliquerDistant, localDB, magasinDeLaFenetre } from "../localDB";
import { creerBackendMemoire } from "../backendMemoire";
import { writeRow } from "../ecriture";
import type { Valeur } from "../catalogue";
import {
  META_FUSIONS,
  equivalentExistant,
  fusionsEnregistrees,
  remplacerPartout,
  resoudreFusions,
  reunirDeux,
  reunirLesEquivalents,
  suivreLesFusions,
} from ".";

const ligne = (table: string, id: string) => localDB.getSync(table, id);
const ids = (table: string) =>
  localDB
    .getAllSync(table)
    .map((l) => l.id)
    .sort();
const put = (table: string, row: { id: string } & Record<string, Valeur>): Promise<void> =>
  appliquerDistant([
    {
      kind: "put",
      table,
      row: { updated_at: "2026-01-01T00:00:00.000Z", deleted_at: null, ...row },
    },
  ]);

beforeEach(async () => {
  await magasinDeLaFenetre().charger(creerBackendMemoire());
});

// One semester with "Cardio" (older) and "Cardiologie", each with a chapter,
// and a reference to "Cardiologie" in every table that can hold one.
async function deuxCardios() {
  await writeRow("academic_years", "a1", { label: "DFGSM2", created_at: "2025-09-01T00:00:00.000Z" });
  await writeRow("semesters", "s1", { year_id: "a1", label: "S3" });
  await writeRow("subjects", "m1", { semester_id: "s1", name: "Cardio", position: 1 });
  await writeRow("subjects", "m2", { semester_id: "s1", name: "Cardiologie", position: 2 });
  await writeRow("chapters", "c1", { subject_id: "m1", name: "ECG", created_at: "2025-09-02T00:00:00.000Z" });
  await writeRow("chapters", "c2", {
    subject_id: "m2",
    name: "Insuffisance cardiaque",
    created_at: "2025-09-03T00:00:00.000Z",
  });
  const references: [string, string, Record<string, Valeur>][] = [
    ["documents", "doc", { subject_id: "m2", chapter_id: "c2", title: "Poly" }],
    ["mistakes", "err", { subject_id: "m2", title: "Erreur" }],
    ["doc_attachments", "pj", { subject_id: "m2" }],
    [
      "decks",
      "k",
      { subject_id: "m2", name: "Deck", filter: { matieres: ["m2", "autre"], niveau: { m: "m2" } } },
    ],
    ["deck_deadlines", "dl", { deck_id: "k", due_on: "2026-02-01", cible_kind: "subject", cible_id: "m2" }],
    ["exams", "ex", { subject_id: "m2", title: "Partiel" }],
    ["qcm_series", "q", { subject_id: "m2", title: "Série" }],
    ["qcm_attempts", "qa", { subject_id: "m2", series_id: "q" }],
    ["calendar_events", "ev", { subject_id: "m2", title: "Cours" }],
    ["study_plan_items", "sp", { subject_id: "m2", title: "Relire" }],
    ["j_suivis", "js", { cible_kind: "subject", cible_id: "m2", subject_id: "m2", label: "Cardiologie" }],
  ];
  for (const [table, id, valeurs] of references) await writeRow(table, id, valeurs);
  return references;
}

describe("merging Cardio and Cardiologie", () => {
  it("keeps the older node with both chapters, moves every reference, records the merge", async () => {
    const references = await deuxCardios();
    const bilan = await reunirLesEquivalents();

    expect(bilan.reunis).toEqual([{ table: "subjects", garde: "Cardio", fondu: "Cardiologie" }]);
    expect(ids("subjects")).toEqual(["m1"]);
    expect(
      localDB
        .getAllSync("chapters")
        .filter((c) => c.subject_id === "m1")
        .map((c) => c.id)
        .sort(),
    ).toEqual(["c1", "c2"]);
    for (const [table, id] of references) {
      const texte = JSON.stringify(ligne(table, id));
      expect(texte, `${table} ${id}`).not.toContain('"m2"');
      expect(texte, `${table} ${id}`).toContain('"m1"');
    }
    expect(ligne("decks", "k")?.filter).toEqual({ matieres: ["m1", "autre"], niveau: { m: "m1" } });
    // Labels that merely equal an id stay: only values are ids.
    expect(ligne("j_suivis", "js")?.label).toBe("Cardiologie");
    expect(await fusionsEnregistrees()).toEqual(new Map([["m2", "m1"]]));
    // A second pass finds nothing left to do.
    expect(await reunirLesEquivalents()).toEqual({ reunis: [], suggestions: [] });
  });

  it("lets rows that arrive later under the merged id follow the merge", async () => {
    await deuxCardios();
    await reunirLesEquivalents();
    // Another device, not yet aware of the merge, still writes under m2 and
    // still has m2 itself.
    await put("chapters", { id: "c9", subject_id: "m2", name: "Valvulopathies" });
    await put("subjects", { id: "m2", semester_id: "s1", name: "Cardiologie" });
    await put("decks", { id: "k9", subject_id: "m2", name: "Autre deck" });

    expect(await suivreLesFusions()).toBe(3);
    expect(ligne("chapters", "c9")?.subject_id).toBe("m1");
    expect(ligne("decks", "k9")?.subject_id).toBe("m1");
    expect(ligne("subjects", "m2")).toBeUndefined();
    expect(await suivreLesFusions()).toBe(0);
  });

  it("merges children of merged parents in turn, and only suggests what merely looks alike", async () => {
    await writeRow("academic_years", "a1", { label: "PASS 2025", created_at: "2025-09-01T00:00:00.000Z" });
    await writeRow("academic_years", "a2", { label: "P1 2025-2026", created_at: "2025-09-02T00:00:00.000Z" });
    await writeRow("semesters", "s1", { year_id: "a1", label: "S1" });
    await writeRow("semesters", "s2", { year_id: "a2", label: "Semestre 1" });
    await writeRow("subjects", "m1", { semester_id: "s1", name: "Chir digestive" });
    await writeRow("subjects", "m2", { semester_id: "s2", name: "Chirurgie digestive" });
    await writeRow("subjects", "m3", { semester_id: "s2", name: "Anatomie" });

    const bilan = await reunirLesEquivalents();
    expect(bilan.reunis).toEqual([
      { table: "academic_years", garde: "PASS 2025", fondu: "P1 2025-2026" },
      { table: "semesters", garde: "S1", fondu: "Semestre 1" },
    ]);
    expect(bilan.suggestions.map(({ table, a, b }) => [table, a.id, b.id])).toEqual([
      ["subjects", "m1", "m2"],
    ]);
    expect(ids("subjects")).toEqual(["m1", "m2", "m3"]);
    expect(localDB.getAllSync("subjects").every((m) => m.semester_id === "s1")).toBe(true);

    expect(await reunirDeux("subjects", "m1", "m2")).toBe(true);
    expect(ids("subjects")).toEqual(["m1", "m3"]);
    expect(await fusionsEnregistrees()).toEqual(
      new Map([
        ["a2", "a1"],
        ["s2", "s1"],
        ["m2", "m1"],
      ]),
    );
  });

  it("refuses a pair that would lose a node", async () => {
    await writeRow("subjects", "m1", { name: "Cardio" });
    await writeRow("chapters", "c1", { subject_id: "m1", name: "ECG" });
    expect(await reunirDeux("subjects", "m1", "m1")).toBe(false);
    expect(await reunirDeux("subjects", "absent", "m1")).toBe(false);
    await remplacerPartout(new Map([["m1", "m1"]]), "subjects");
    expect(ids("subjects")).toEqual(["m1"]);
    expect(ligne("chapters", "c1")?.subject_id).toBe("m1");
    expect(await fusionsEnregistrees()).toEqual(new Map());
  });

  it("leaves rows marked deleted as they are", async () => {
    await deuxCardios();
    await put("calendar_events", {
      id: "ev-sup",
      subject_id: "m2",
      title: "Ancien",
      deleted_at: "2025-12-01T00:00:00.000Z",
    });
    await reunirLesEquivalents();
    expect(ligne("calendar_events", "ev-sup")).toMatchObject({
      subject_id: "m2",
      deleted_at: "2025-12-01T00:00:00.000Z",
    });
  });
});

describe("following the merge record", () => {
  it.each([
    ["a chain", { a: "b", b: "c" }, { a: "c", b: "c" }],
    ["a two-node cycle", { a: "b", b: "a" }, { b: "a" }],
    ["a longer cycle with a tail", { c: "a", a: "b", b: "c", d: "b" }, { b: "a", c: "a", d: "a" }],
    ["a self-reference", { a: "a" }, {}],
  ])("resolves %s", (_, record, attendu) => {
    const entrees = Object.entries(record).filter(([f, g]) => f !== g);
    expect(Object.fromEntries(resoudreFusions(new Map(entrees)))).toEqual(attendu);
  });

  it("redirects references to a onto c through a → b → c", async () => {
    await writeRow("subjects", "c", { name: "Cardiologie" });
    await writeRow("chapters", "ch", { subject_id: "a", name: "ECG" });
    await writeRow("exams", "ex", { subject_id: "b" });
    await localDB.setMeta(META_FUSIONS, { a: "b", b: "c" });
    expect(await suivreLesFusions()).toBe(2);
    expect(ligne("chapters", "ch")?.subject_id).toBe("c");
    expect(ligne("exams", "ex")?.subject_id).toBe("c");
  });

  it("keeps one node of a cycle made on two devices, with the subtrees of both", async () => {
    await writeRow("subjects", "m-a", { semester_id: "s", name: "Cardio" });
    await writeRow("subjects", "m-b", { semester_id: "s", name: "Cardiologie" });
    await writeRow("chapters", "c-a", { subject_id: "m-a", name: "ECG" });
    await writeRow("chapters", "c-b", { subject_id: "m-b", name: "Souffles" });
    // This device merged b into a, the other a into b.
    await localDB.setMeta(META_FUSIONS, { "m-b": "m-a", "m-a": "m-b" });

    await suivreLesFusions();
    expect(ids("subjects")).toEqual(["m-a"]);
    expect(ids("chapters").map((id) => ligne("chapters", id)?.subject_id)).toEqual(["m-a", "m-a"]);
    expect(await suivreLesFusions()).toBe(0);
  });

  it("takes ids from other devices as plain data", async () => {
    await writeRow("subjects", "m1", { name: "Cardio" });
    await writeRow("notes", "n", {
      deck_id: "k",
      type: "basic",
      fields: JSON.parse('{"__proto__": "m2", "front": "constructor", "back": "toString"}'),
    });
    await writeRow("chapters", "c", { subject_id: "m2", name: "hasOwnProperty" });
    await localDB.setMeta(META_FUSIONS, JSON.parse('{"m2": "m1", "__proto__": "m1", "toString": 3}'));

    await suivreLesFusions();
    const champs = ligne("notes", "n")?.fields as Record<string, unknown>;
    expect(Object.getPrototypeOf(champs)).toBe(Object.prototype);
    expect(Object.getOwnPropertyDescriptor(champs, "__proto__")?.value).toBe("m1");
    expect(champs.front).toBe("constructor");
    expect(champs.back).toBe("toString");
    expect(ligne("chapters", "c")).toMatchObject({ subject_id: "m1", name: "hasOwnProperty" });
  });
});

describe("equivalentExistant", () => {
  beforeEach(async () => {
    await writeRow("academic_years", "a1", { label: "PASS 2025" });
    await writeRow("semesters", "s1", { year_id: "a1", label: "S1" });
    await writeRow("subjects", "m1", { semester_id: "s1", name: "Cardio" });
    await writeRow("subjects", "m2", { semester_id: "s1", name: "Chirurgie digestive" });
    await writeRow("subjects", "m3", { semester_id: "autre", name: "Pneumo" });
  });

  it.each([
    ["academic_years", null, "P1 2025", "a1", "egal"],
    ["academic_years", null, "PASS", "a1", "probable"],
    ["semesters", "a1", "Semestre 1", "s1", "egal"],
    ["semesters", "autre", "Semestre 1", null, null],
    ["subjects", "s1", "cardiologie", "m1", "egal"],
    ["subjects", "s1", "Chir digestive", "m2", "probable"],
    ["subjects", "s1", "Pneumologie", null, null],
  ] as const)("%s under %s: %s → %s (%s)", (table, parent, nom, id, niveau) => {
    const trouve = equivalentExistant(table, parent, nom);
    expect(trouve ? [trouve.ligne.id, trouve.niveau] : [null, null]).toEqual([id, niveau]);
  });

  it("counts an ambiguous answer as none", async () => {
    await writeRow("subjects", "m4", { semester_id: "s1", name: "Cardiologie" });
    expect(equivalentExistant("subjects", "s1", "Cardio")).toBeNull();
  });
});
