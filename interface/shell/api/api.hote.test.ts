// The data façade and the merges against the real host: `orbilane --serve`
// with a temporary home, the vault's database read with the sqlite3 shell.
import { beforeAll, describe, expect, it } from "vitest";
import { sqlite3 } from "../../essais/hoteEssai";
import { hoteDuFichier, nouveauCoffre } from "../../essais/coffreEssai";
import { appliquerDistant, flushLocalWrites } from "../../store/localDB";
import { writeRow } from "../../store/ecriture";
import { reunirLesEquivalents, suivreLesFusions } from "../../store/fusion";
import { api } from ".";

const hote = hoteDuFichier();
let base: string;

beforeAll(async () => {
  ({ base } = await nouveauCoffre(hote(), "coffre"));
});

const lire = async (sql: string) => {
  await flushLocalWrites();
  return sqlite3(base, sql);
};

describe("the façade on the vault's database", () => {
  it("creates a year once: an equal name answers it and writes nothing", async () => {
    const pass = await api.createYear("PASS 2025");
    const [avant] = await lire(`SELECT updated_at FROM academic_years WHERE id = '${pass.id}'`);
    expect(await api.createYear("P1 2025-2026")).toEqual({ id: pass.id, label: "PASS 2025", semesters: [] });
    expect(await lire(`SELECT id, label, position, updated_at FROM academic_years`)).toEqual([
      { id: pass.id, label: "PASS 2025", position: 1, updated_at: avant?.updated_at },
    ]);
  });

  it("writes notes with their cards, pauses them, finds duplicates", async () => {
    const deck = await api.createDeck("Cardio", null);
    const cloze = await api.createNote(deck.id, "cloze", { text: "{{c1::P}} {{c2::QRS}}" });
    await api.createNote(deck.id, "basic", { front: "cœur", back: "pompe" });
    expect(await api.setNoteSuspended(cloze.note.id, true)).toEqual({ changed: 2 });
    expect(
      await lire(`SELECT template_index, suspended FROM cards WHERE note_id = '${cloze.note.id}' ORDER BY 1`),
    ).toEqual([
      { template_index: 0, suspended: 1 },
      { template_index: 1, suspended: 1 },
    ]);
    expect(await api.checkDuplicate("<b>Cœur</b>&nbsp;")).toEqual({ duplicate: true });
    expect((await api.listDeckNotes(deck.id, { onlySuspended: true })).notes.map((n) => n.id)).toEqual([
      cloze.note.id,
    ]);
  });
});

describe("merging on the vault's database", () => {
  it("merges Cardio and Cardiologie, records it, and sends a later row after it", async () => {
    const annee = await api.createYear("DFGSM2");
    const semestre = await api.createSemester(annee.id, "S3");
    const cardio = await api.createSubject(semestre.id, "Cardio");
    // Another device created its own node under the same semester.
    await writeRow("subjects", "m-autre", { semester_id: semestre.id, name: "Cardiologie" });
    await writeRow("chapters", "ch-autre", { subject_id: "m-autre", name: "Souffles" });
    await api.createChapter(cardio.id, "ECG");
    await writeRow("decks", "k-autre", { subject_id: "m-autre", name: "Souffles" });
    await writeRow("calendar_events", "ev-autre", { subject_id: "m-autre", title: "Partiel", is_exam: true });

    const bilan = await reunirLesEquivalents();
    expect(bilan.reunis).toEqual([{ table: "subjects", garde: "Cardio", fondu: "Cardiologie" }]);
    expect(await lire(`SELECT id FROM subjects WHERE semester_id = '${semestre.id}'`)).toEqual([
      { id: cardio.id },
    ]);
    expect(await lire(`SELECT DISTINCT subject_id FROM chapters WHERE name IN ('ECG', 'Souffles')`)).toEqual([
      { subject_id: cardio.id },
    ]);
    expect(await lire(`SELECT subject_id FROM decks WHERE id = 'k-autre'`)).toEqual([
      { subject_id: cardio.id },
    ]);
    expect(await lire(`SELECT subject_id FROM calendar_events WHERE id = 'ev-autre'`)).toEqual([
      { subject_id: cardio.id },
    ]);
    const [meta] = await lire(`SELECT v FROM _meta WHERE k = 'fusionsArbo'`);
    expect(JSON.parse(String(meta?.v))).toEqual({ "m-autre": cardio.id });

    await appliquerDistant([
      {
        kind: "put",
        table: "chapters",
        row: {
          id: "ch-tard",
          subject_id: "m-autre",
          name: "Valves",
          updated_at: "2026-01-01T00:00:00.000Z",
          deleted_at: null,
        },
      },
    ]);
    expect(await suivreLesFusions()).toBe(1);
    expect(await lire(`SELECT subject_id FROM chapters WHERE id = 'ch-tard'`)).toEqual([
      { subject_id: cardio.id },
    ]);
    const { chapters } = (await api.tree()).flatMap((a) => a.semesters).flatMap((s) => s.subjects)[0]!;
    expect(chapters.map((c) => c.name).sort()).toEqual(["ECG", "Souffles", "Valves"]);
  });
});
