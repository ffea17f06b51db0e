// The study plan through the real store against the real host: moves, ticks
// and availability windows as the vault's SQLite file holds them.
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { hoteDuFichier, nouveauCoffre } from "../../essais/coffreEssai";
import { sqlite3 } from "../../essais/hoteEssai";
import { fixerLangue } from "../../src/lib/i18n/langue";
import { flushLocalWrites } from "../../store/localDB";
import { writeRow } from "../../store/ecriture";
import { enregistrerPassage, marquerAppris, projeterLePlan, suivre } from "../j/methodeDesJ";
import { etiquetteDeFenetre, fenetreDuJour, FENETRE_PROPOSEE } from "./fenetres";
import {
  cocherDepuisLeCalendrier,
  cocherItem,
  deplacerItem,
  disponibilites,
  lireItems,
  poserFenetreDuJour,
  poserFenetreHebdomadaire,
  retirerFenetreDuJour,
} from "./planDEtude";

const hote = hoteDuFichier();
let base: string;

const enBase = async (sql: string) => {
  await flushLocalWrites();
  return sqlite3(base, sql);
};

beforeEach(async () => {
  vi.useFakeTimers({ toFake: ["Date"] });
  // Sunday 1 March 2026.
  vi.setSystemTime(new Date("2026-03-01T08:00:00.000Z"));
  fixerLangue("fr");
  ({ base } = await nouveauCoffre(hote()));
  await writeRow("subjects", "m", { name: "Médecine", color: "#e53935" });
  await writeRow("chapters", "ch", { name: "Cardiologie", subject_id: "m" });
});
afterEach(async () => {
  await flushLocalWrites();
  fixerLangue(null);
  vi.useRealTimers();
});

describe("plan items", () => {
  it("a J chip moved from Monday to Wednesday is pinned and stays there after a projection", async () => {
    const id = await suivre({ genre: "chapitre", cibleId: "ch" });
    await marquerAppris(id, "2026-03-01");
    const [j1] = lireItems("2026-03-02", "2026-03-02");
    expect(j1).toMatchObject({ titre: "J1 · Cardiologie", genre: "j", couleur: "#e53935", minutes: 30 });
    await deplacerItem(j1!.id, "2026-03-04", null);
    expect(await projeterLePlan()).toBeGreaterThan(0);
    expect(await projeterLePlan()).toBe(0);
    expect(await enBase(`SELECT day, pinned FROM study_plan_items WHERE id = '${j1!.id}'`)).toEqual([
      { day: "2026-03-04", pinned: 1 },
    ]);
    expect(lireItems("2026-03-02", "2026-03-08", new Date(), { sansJ: true })).toEqual([]);
  });

  it("ticked and unticked", async () => {
    await writeRow("study_plan_items", "r", { day: "2026-03-02", title: "Cardio — Réviser" });
    await cocherItem("r", true);
    expect(await enBase("SELECT status, done_at FROM study_plan_items WHERE id = 'r'")).toEqual([
      { status: "done", done_at: "2026-03-01T08:00:00.000Z" },
    ]);
    await cocherItem("r", false);
    expect(await enBase("SELECT status, done_at FROM study_plan_items WHERE id = 'r'")).toEqual([
      { status: "todo", done_at: null },
    ]);
  });
});

describe("ticking from the calendar", () => {
  it("a coming J asks for its feeling; a done J is unticked by undoing its pass; a revision toggles", async () => {
    const id = await suivre({ genre: "chapitre", cibleId: "ch" });
    await marquerAppris(id, "2026-02-28");
    const [j1] = lireItems("2026-03-01", "2026-03-01");
    expect(await cocherDepuisLeCalendrier(j1!)).toBe("bulle");
    await enregistrerPassage(id, "correct", "2026-03-01");
    const [fait] = lireItems("2026-03-01", "2026-03-01");
    expect(fait).toMatchObject({ id: j1!.id, fait: true });
    expect(await cocherDepuisLeCalendrier(fait!)).toBe("fait");
    expect(await enBase("SELECT rank FROM j_passages WHERE deleted_at IS NULL")).toEqual([{ rank: 1 }]);
    expect(lireItems("2026-03-01", "2026-03-01")[0]).toMatchObject({ id: j1!.id, fait: false });

    await writeRow("study_plan_items", "r", { day: "2026-03-02", title: "Cardio — Réviser" });
    const [revision] = lireItems("2026-03-02", "2026-03-02", new Date(), { sansJ: true });
    await cocherDepuisLeCalendrier(revision!);
    expect(await enBase("SELECT status FROM study_plan_items WHERE id = 'r'")).toEqual([{ status: "done" }]);
  });
});

describe("availability windows", () => {
  it("a closed exception on a Tuesday bars it; « Comme d'habitude » brings the Tuesday rule back", async () => {
    await poserFenetreHebdomadaire(2, FENETRE_PROPOSEE);
    await poserFenetreHebdomadaire(2, { debut: 18 * 60, fin: 20 * 60, fermee: false });
    await poserFenetreDuJour("2026-03-03", { ...FENETRE_PROPOSEE, fermee: true });
    expect(
      await enBase(
        "SELECT dow, day, start_min, end_min, closed FROM revision_windows WHERE deleted_at IS NULL ORDER BY day",
      ),
    ).toEqual([
      { dow: 2, day: null, start_min: 1080, end_min: 1200, closed: 0 },
      { dow: null, day: "2026-03-03", start_min: 1080, end_min: 1260, closed: 1 },
    ]);
    const etiquette = () => {
      const trouve = fenetreDuJour(disponibilites(), "2026-03-03");
      return trouve && etiquetteDeFenetre(trouve.fenetre);
    };
    expect(etiquette()).toBe("barré");
    await retirerFenetreDuJour("2026-03-03");
    expect(etiquette()).toBe("18-20h");
    expect(await enBase("SELECT dow FROM revision_windows WHERE deleted_at IS NULL")).toEqual([{ dow: 2 }]);
  });
});
