// The méthode des J through the real store against the real host: targets,
// passes and plan items as the vault's SQLite file holds them. Clock set by
// hand, TZ=Europe/Paris, a few days before the last Sunday of March.
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { hoteDuFichier, nouveauCoffre } from "../../essais/coffreEssai";
import { sqlite3 } from "../../essais/hoteEssai";
import { flushLocalWrites } from "../../store/localDB";
import { writeRow } from "../../store/ecriture";
import { lireSuppressions } from "../../store/suppressions";
import { cardsFollowCourses } from "../rythmeLocal";
import {
  annulerDernierPassage,
  arreterDeSuivre,
  decocher,
  enregistrerPassage,
  marquerAppris,
  projeterAChaqueChangement,
  projeterLePlan,
  suivre,
  suivreLeChoix,
  suivisDuJour,
} from "./methodeDesJ";
import { chercherItemsEdn } from "./itemsEdn";

const hote = hoteDuFichier();
let base: string;

const enBase = async (sql: string) => {
  await flushLocalWrites();
  return sqlite3(base, sql);
};
const itemsEnBase = () =>
  enBase(
    "SELECT id, day, title, status, reason FROM study_plan_items WHERE deleted_at IS NULL ORDER BY day, id",
  );
const passagesEnBase = () =>
  enBase("SELECT rank, done_on, ressenti FROM j_passages WHERE deleted_at IS NULL ORDER BY rank");
const rondsEnBase = (doc: string) =>
  enBase(`SELECT rank FROM doc_passes WHERE document_id = '${doc}' AND deleted_at IS NULL ORDER BY rank`);

async function documentLu(id: string, ronds: number) {
  await writeRow("documents", id, { title: "Poly de cardio", chapter_id: "ch" });
  for (let r = 1; r <= ronds; r++)
    await writeRow("doc_passes", `${id}-r${r}`, {
      document_id: id,
      rank: r,
      done_at: `2026-03-0${r}T09:00:00.000Z`,
    });
}

beforeEach(async () => {
  vi.useFakeTimers({ toFake: ["Date"] });
  vi.setSystemTime(new Date("2026-03-27T08:00:00.000Z"));
  ({ base } = await nouveauCoffre(hote()));
  await writeRow("subjects", "m", { name: "Médecine", color: "#e53935" });
  await writeRow("chapters", "ch", { name: "Cardiologie", subject_id: "m" });
});
afterEach(async () => {
  await flushLocalWrites();
  vi.useRealTimers();
});

describe("following a chapter", () => {
  it("learnt today puts its J in the plan across the change of hour; a second projection writes nothing", async () => {
    const id = await suivre({ genre: "chapitre", cibleId: "ch" });
    expect(await suivre({ genre: "chapitre", cibleId: "ch" })).toBe(id);
    await marquerAppris(id, "2026-03-27");
    expect(await passagesEnBase()).toEqual([{ rank: 1, done_on: "2026-03-27", ressenti: null }]);
    expect((await itemsEnBase()).map((i) => `${i.day} ${i.title}`)).toEqual([
      "2026-03-28 J1 · Cardiologie",
      "2026-03-30 J3 · Cardiologie",
      "2026-04-03 J7 · Cardiologie",
      "2026-04-11 J15 · Cardiologie",
      "2026-04-26 J30 · Cardiologie",
    ]);
    expect(await projeterLePlan()).toBe(0);
  });

  it("ticks a J with a feeling, and unticking its item undoes it", async () => {
    const id = await suivre({ genre: "chapitre", cibleId: "ch" });
    await marquerAppris(id, "2026-03-26");
    await enregistrerPassage(id, "difficile", "2026-03-27");
    expect(await passagesEnBase()).toEqual([
      { rank: 1, done_on: "2026-03-26", ressenti: null },
      { rank: 2, done_on: "2026-03-27", ressenti: "difficile" },
    ]);
    const items = await itemsEnBase();
    expect(items[0]).toMatchObject({ id: `j:${id}:2`, day: "2026-03-27", status: "done" });
    // Two days halved: J3 the next day.
    expect(items[1]).toMatchObject({ id: `j:${id}:3`, day: "2026-03-28", status: "todo" });
    expect(await decocher(`${id}:1`)).toBe(false);
    expect(await decocher(`${id}:2`)).toBe(true);
    expect(await passagesEnBase()).toHaveLength(1);
    expect((await itemsEnBase())[0]).toMatchObject({ id: `j:${id}:2`, day: "2026-03-27", status: "todo" });
  });

  it("left: its passes and items go, and the deletion is logged", async () => {
    const id = await suivre({ genre: "chapitre", cibleId: "ch" });
    await marquerAppris(id, "2026-03-27");
    await arreterDeSuivre(id);
    expect(await enBase("SELECT id FROM j_suivis WHERE deleted_at IS NULL")).toEqual([]);
    expect(await passagesEnBase()).toEqual([]);
    expect(await itemsEnBase()).toEqual([]);
    expect((await lireSuppressions())[id]).toMatchObject({ t: "j_suivis" });
  });

  it("is re-planned when the shared rhythm changes", async () => {
    const id = await suivre({ genre: "chapitre", cibleId: "ch" });
    await marquerAppris(id, "2026-03-27");
    await cardsFollowCourses([0, 2, 5]);
    expect((await itemsEnBase()).map((i) => `${i.day} ${i.title}`)).toEqual([
      "2026-03-29 J2 · Cardiologie",
      "2026-04-01 J5 · Cardiologie",
    ]);
  });

  it("projects once after a change, not again on the change its own writes raise", async () => {
    const id = await suivre({ genre: "chapitre", cibleId: "ch" });
    await marquerAppris(id, "2026-03-27");
    const passes: number[] = [];
    const arreter = projeterAChaqueChangement((n) => passes.push(n));
    try {
      await writeRow("j_passages", "p2", {
        suivi_id: id,
        rank: 2,
        done_on: "2026-03-27",
        ressenti: "facile",
      });
      await vi.waitFor(() => expect(passes.length).toBeGreaterThan(0));
      await flushLocalWrites();
      await projeterLePlan();
      expect(passes).toHaveLength(1);
      expect(passes[0]).toBeGreaterThan(0);
    } finally {
      arreter();
    }
  });
});

describe("following a document", () => {
  it("already read twice: learnt keeps its first round as J0 and adds nothing", async () => {
    await documentLu("d", 2);
    const id = await suivre({ genre: "poly", cibleId: "d" });
    await marquerAppris(id, "2026-03-27");
    expect(await rondsEnBase("d")).toEqual([{ rank: 1 }, { rank: 2 }]);
    expect(await passagesEnBase()).toEqual([]);
    expect((await itemsEnBase())[0]).toMatchObject({ title: "J3 · Poly de cardio" });
  });

  it("a pass up to the sixth adds a round; undone, the round goes", async () => {
    await documentLu("d", 2);
    const id = await suivre({ genre: "poly", cibleId: "d" });
    await enregistrerPassage(id, "correct", "2026-03-27");
    expect(await rondsEnBase("d")).toHaveLength(3);
    expect(await passagesEnBase()).toEqual([{ rank: 3, done_on: "2026-03-27", ressenti: "correct" }]);
    await annulerDernierPassage(id);
    expect(await rondsEnBase("d")).toHaveLength(2);
    expect(await passagesEnBase()).toEqual([]);
  });

  it("the seventh pass writes only a J row: the rounds stay at six", async () => {
    await documentLu("d", 6);
    const id = await suivre({ genre: "poly", cibleId: "d" });
    await enregistrerPassage(id, "facile", "2026-03-27");
    expect(await rondsEnBase("d")).toHaveLength(6);
    expect(await passagesEnBase()).toEqual([{ rank: 7, done_on: "2026-03-27", ressenti: "facile" }]);
  });
});

describe("the follow dialog's choice", () => {
  it("follows a document, a chapter and EDN item 234 found without accents, each learnt today", async () => {
    await writeRow("documents", "d", { title: "Poly de cardio", chapter_id: "ch" });
    await suivreLeChoix({ genre: "poly", cibles: ["d"], appris: "2026-03-27" });
    await suivreLeChoix({ genre: "chapitre", cibles: ["ch"], appris: "2026-03-27" });
    const [item] = chercherItemsEdn("insuffisance cardiaque de l'adulte");
    await suivreLeChoix({ genre: "item", items: [item!], appris: "2026-03-26" });
    expect(
      await enBase(
        "SELECT cible_kind, cible_id, label FROM j_suivis WHERE deleted_at IS NULL ORDER BY cible_kind",
      ),
    ).toEqual([
      { cible_kind: "chapitre", cible_id: "ch", label: null },
      { cible_kind: "item", cible_id: null, label: "Item 234 · Insuffisance cardiaque de l'adulte" },
      { cible_kind: "poly", cible_id: "d", label: null },
    ]);
    expect(await rondsEnBase("d")).toEqual([{ rank: 1 }]);
    expect(
      suivisDuJour()
        .map((s) => `${s.nom} ${s.etat.prochain?.nom} ${s.etat.prochain?.jour}`)
        .sort(),
    ).toEqual([
      "Cardiologie J1 2026-03-28",
      "Item 234 · Insuffisance cardiaque de l'adulte J1 2026-03-27",
      "Poly de cardio J1 2026-03-28",
    ]);
  });

  it("documents all read already keep their first round as J0", async () => {
    await documentLu("d", 1);
    await suivreLeChoix({ genre: "poly", cibles: ["d"], appris: "2026-03-27" });
    expect(await rondsEnBase("d")).toEqual([{ rank: 1 }]);
    expect((await itemsEnBase())[0]).toMatchObject({ title: "J1 · Poly de cardio", day: "2026-03-27" });
  });
});
