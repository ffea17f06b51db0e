// The course screens' writes and reads on the vault's database, against the
// real host: orders written by quick successive reorders, what a deletion
// keeps, and subject card states read back from a reopened vault.
import { describe, expect, it } from "vitest";
import { sqlite3 } from "../essais/hoteEssai";
import { hoteDuFichier, nouveauCoffre } from "../essais/coffreEssai";
import { flushLocalWrites } from "../store/localDB";
import { vivantes, writeRow } from "../store/ecriture";
import { api } from "../shell/api";
import { ecrireEtRelire } from "./ecrans/useArbre";

const hote = hoteDuFichier();
let base: string;
let nom: string;
let numero = 0;

async function coffre() {
  nom = `coffres-arbre/c${++numero}`;
  ({ base } = await nouveauCoffre(hote(), nom));
}

const lire = async (sql: string) => {
  await flushLocalWrites();
  return sqlite3(base, sql);
};

describe("the course tree on the vault's database", () => {
  it("keeps the last of quick successive reorders, positions 0, 1, 2", async () => {
    await coffre();
    const annee = await api.createYear("PASS");
    const semestre = await api.createSemester(annee.id, "S1");
    const [a, b, c] = [
      await api.createSubject(semestre.id, "Anatomie"),
      await api.createSubject(semestre.id, "Biochimie"),
      await api.createSubject(semestre.id, "Histologie"),
    ];
    expect(await lire(`SELECT position FROM academic_years`)).toEqual([{ position: 1 }]);
    let relectures = 0;
    const relire = () => void relectures++;
    const ordres = [
      [b.id, a.id, c.id],
      [b.id, c.id, a.id],
      [c.id, b.id, a.id],
    ];
    await Promise.all(
      ordres.map((ids) => ecrireEtRelire(() => api.reorderSubjects(semestre.id, ids), relire, "ordre")),
    );
    expect(relectures).toBe(3);
    expect(await lire(`SELECT name, position FROM subjects ORDER BY position`)).toEqual([
      { name: "Histologie", position: 0 },
      { name: "Biochimie", position: 1 },
      { name: "Anatomie", position: 2 },
    ]);
  });

  it("creates S1 once in a year and again in another; a deleted subject's documents and decks stay, unfiled", async () => {
    await coffre();
    const [a1, a2] = [await api.createYear("DFGSM2"), await api.createYear("DFGSM3")];
    const s1 = await api.createSemester(a1.id, "S1");
    expect(api.equivalentAvantCreation("semesters", a1.id, "Semestre 1")).toEqual({
      niveau: "egal",
      existant: "S1",
    });
    expect(api.equivalentAvantCreation("semesters", a2.id, "S1")).toBeNull();
    expect((await api.createSemester(a1.id, "Semestre 1")).id).toBe(s1.id);
    await api.createSemester(a2.id, "S1");
    expect(await lire(`SELECT year_id FROM semesters ORDER BY year_id = '${a2.id}'`)).toEqual([
      { year_id: a1.id },
      { year_id: a2.id },
    ]);

    const m = await api.createSubject(s1.id, "Anatomie");
    const chapitre = await api.createChapter(m.id, "Os");
    await writeRow("documents", "doc", { chapter_id: chapitre.id, subject_id: m.id, title: "Fémur" });
    const deck = await api.createDeck("Os", chapitre.id);
    await api.deleteSubject(m.id);
    expect(await lire(`SELECT id, chapter_id, subject_id, deleted_at FROM documents`)).toEqual([
      { id: "doc", chapter_id: null, subject_id: null, deleted_at: null },
    ]);
    expect(
      await lire(`SELECT chapter_id, subject_id, deleted_at FROM decks WHERE id = '${deck.id}'`),
    ).toEqual([{ chapter_id: null, subject_id: null, deleted_at: null }]);
    expect(await lire(`SELECT count(*) AS n FROM chapters WHERE deleted_at IS NULL`)).toEqual([{ n: 0 }]);
  });

  it("reads a subject's card state and documents back from a reopened vault", async () => {
    await coffre();
    const annee = await api.createYear("PASS");
    const semestre = await api.createSemester(annee.id, "S1");
    const m = await api.createSubject(semestre.id, "Anatomie");
    const chapitre = await api.createChapter(m.id, "Os");
    const deck = await api.createDeck("Os", chapitre.id);
    const [n1, n2] = [
      await api.createNote(deck.id, "basic", { front: "a", back: "b" }),
      await api.createNote(deck.id, "basic", { front: "c", back: "d" }),
    ];
    await api.setNoteSuspended(n2.note.id, true);
    await writeRow("documents", "d2", {
      chapter_id: chapitre.id,
      subject_id: m.id,
      title: "Tibia",
      position: 2,
    });
    await writeRow("documents", "d1", {
      chapter_id: chapitre.id,
      subject_id: m.id,
      title: "Fémur",
      position: 1,
    });
    await flushLocalWrites();

    await nouveauCoffre(hote(), nom);
    expect(
      vivantes("cards")
        .map((c) => c.suspended)
        .sort(),
    ).toEqual([false, true]);
    expect((await api.subjectCardStates())[m.id]).toEqual({
      polys: 2,
      total: 1,
      neuves: 1,
      apprentissage: 0,
      jeunes: 0,
      mures: 0,
      aRevoir: 0,
    });
    expect((await api.subjectDocuments(m.id)).parGroupe[chapitre.id]?.map((d) => d.title)).toEqual([
      "Fémur",
      "Tibia",
    ]);
    expect(n1.cards).toBe(1);
  });
});
