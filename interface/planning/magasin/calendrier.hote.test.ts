// The calendar's writes on the vault's database, against the real host: an
// exported timetable imported twice, an exam saved with its subject's
// flashcards to bring forward, and the base types offered once.
import { readFileSync } from "node:fs";
import { describe, expect, it } from "vitest";
import { sqlite3 } from "../../essais/hoteEssai";
import { hoteDuFichier, nouveauCoffre } from "../../essais/coffreEssai";
import { flushLocalWrites } from "../../store/localDB";
import { removeRow } from "../../store/ecriture";
import { api } from "../../shell/api";
import { fixerLangue } from "../../src/lib/i18n/langue";
import { brouillonHoraire, changerTitre } from "../calendrier/brouillon";
import { enregistrerBrouillon, importerCalendrier, offrirTypesDeBase, typesDEvenement } from "./calendrier";

const hote = hoteDuFichier();
let base: string;
const lire = async (sql: string) => {
  await flushLocalWrites();
  return sqlite3(base, sql);
};
const exemple = (nom: string) =>
  readFileSync(new URL(`../calendrier/ics/exemples/${nom}`, import.meta.url), "utf8");

describe("the calendar on the vault's database", () => {
  it("imports a timetable with its types and subjects, then finds every event already there", async () => {
    ({ base } = await nouveauCoffre(hote()));
    fixerLangue("fr");
    await offrirTypesDeBase();
    const annee = await api.createYear("L2");
    const semestre = await api.createSemester(annee.id, "S1");
    const chimie = await api.createSubject(semestre.id, "Chimie");
    const maintenant = new Date("2025-09-01T00:00:00Z");

    const premier = await importerCalendrier(exemple("recurrences.ics"), maintenant);
    expect(premier.issue.lignes).toEqual([
      "17 événements importés.",
      "10 typés automatiquement d'après leur intitulé.",
      "3 rattachés à une matière.",
    ]);
    const lignes = await lire(
      `SELECT e.title, e.starts_at, e.ends_at, e.subject_id, t.name AS type, e.color FROM calendar_events e
       LEFT JOIN event_types t ON t.id = e.type_id WHERE e.title LIKE 'TP Chimie%' ORDER BY e.starts_at`,
    );
    expect(lignes).toEqual([
      {
        title: "TP Chimie",
        starts_at: "2025-10-06T08:00:00.000Z",
        ends_at: "2025-10-06T10:00:00.000Z",
        subject_id: chimie.id,
        type: "TP",
        color: "#039be5",
      },
      {
        title: "TP Chimie (déplacé)",
        starts_at: "2025-10-14T14:00:00.000Z",
        ends_at: "2025-10-14T16:00:00.000Z",
        subject_id: chimie.id,
        type: "TP",
        color: "#039be5",
      },
      {
        title: "TP Chimie",
        starts_at: "2025-10-20T08:00:00.000Z",
        ends_at: "2025-10-20T10:00:00.000Z",
        subject_id: chimie.id,
        type: "TP",
        color: "#039be5",
      },
    ]);

    const second = await importerCalendrier(exemple("recurrences.ics"), maintenant);
    expect([second.crees, second.issue.kind]).toEqual([0, "rienDeNouveau"]);
    expect(await lire(`SELECT count(*) AS n FROM calendar_events`)).toEqual([{ n: 17 }]);
  });

  it("an unreadable file writes nothing", async () => {
    ({ base } = await nouveauCoffre(hote()));
    await expect(importerCalendrier("BEGIN:VCALENDAR\nBEGIN:VEVENT\n")).rejects.toThrow();
    expect(await lire(`SELECT count(*) AS n FROM calendar_events`)).toEqual([{ n: 0 }]);
  });

  it("an exam with a subject and the box ticked sets the deadline of its day; unticked, the deadline goes", async () => {
    ({ base } = await nouveauCoffre(hote()));
    const annee = await api.createYear("PASS");
    const semestre = await api.createSemester(annee.id, "S1");
    const anatomie = await api.createSubject(semestre.id, "Anatomie");
    const brouillon = {
      ...changerTitre(brouillonHoraire("2026-01-20", "09:00", "11:00"), "Partiel d'anatomie", []),
      subjectId: anatomie.id,
    };
    expect(brouillon.isExam).toBe(true);

    const { ids } = await enregistrerBrouillon(brouillon, true, Date.parse("2026-01-05T10:00:00Z"));
    const [id] = ids;
    expect(await lire(`SELECT cible_kind, cible_id, due_on FROM deck_deadlines`)).toEqual([
      { cible_kind: "examen", cible_id: id, due_on: "2026-01-20" },
    ]);
    expect(
      await lire(`SELECT title, starts_at, is_exam, color, subject_id, type_id FROM calendar_events`),
    ).toEqual([
      {
        title: "Partiel d'anatomie",
        starts_at: "2026-01-20T08:00:00.000Z",
        is_exam: 1,
        color: "#d50000",
        subject_id: anatomie.id,
        type_id: null,
      },
    ]);

    await enregistrerBrouillon({ ...brouillon, id: id ?? null }, false);
    expect(await lire(`SELECT count(*) AS n FROM deck_deadlines WHERE deleted_at IS NULL`)).toEqual([
      { n: 0 },
    ]);
  });

  it("a weekly exam series sets no deadline", async () => {
    ({ base } = await nouveauCoffre(hote()));
    const brouillon = {
      ...changerTitre(brouillonHoraire("2026-01-05"), "Colle", []),
      subjectId: "s",
      repeat: "weekly" as const,
      until: "2026-01-19",
    };
    expect((await enregistrerBrouillon(brouillon, true)).ids).toHaveLength(3);
    expect(await lire(`SELECT count(*) AS n FROM deck_deadlines`)).toEqual([{ n: 0 }]);
  });

  it("offers the base types once: one deleted does not come back", async () => {
    ({ base } = await nouveauCoffre(hote()));
    expect((await offrirTypesDeBase()).map((t) => [t.name, t.color, t.position])).toEqual([
      ["CM", "#3f51b5", 0],
      ["ED", "#8e24aa", 1],
      ["TP", "#039be5", 2],
    ]);
    const ed = typesDEvenement().find((t) => t.name === "ED");
    await removeRow("event_types", ed?.id ?? "");
    expect((await offrirTypesDeBase()).map((t) => t.name)).toEqual(["CM", "TP"]);
    expect(await lire(`SELECT name FROM event_types WHERE deleted_at IS NULL ORDER BY position`)).toEqual([
      { name: "CM" },
      { name: "TP" },
    ]);
  });
});
