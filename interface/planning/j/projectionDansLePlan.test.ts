import { describe, expect, it } from "vitest";
import type { Row } from "../../store/catalogue";
import type { Ecriture } from "../../store/appliquerEcritures";
import { ecrituresDuPlan } from "./projectionDansLePlan";
import { lecteurDesJ, type LignesDesJ } from "./suivisCalcules";

const CLASSIQUE = [0, 1, 3, 7, 15, 30];

function lignes(partiel: Partial<LignesDesJ>): LignesDesJ {
  return {
    suivis: [],
    passages: [],
    documents: [],
    chapters: [],
    subjects: [],
    docPasses: [],
    evenements: [],
    examens: [],
    items: [],
    ...partiel,
  };
}

// The plan as a map of rows, with the writes laid over it the way the
// store merges a patch into a row.
function appliquer(items: Map<string, Row>, ecritures: readonly Ecriture[]): void {
  for (const e of ecritures) {
    if (e.kind === "put") items.set(e.id, { ...(items.get(e.id) ?? { id: e.id }), ...e.patch } as Row);
    else if (e.kind === "delete") items.delete(e.id);
  }
}

const chapitre = { id: "ch", name: "Cardiologie", subject_id: "m" };
const matiere = { id: "m", name: "Médecine", color: "#e53935" };
const suiviDuChapitre = { id: "s", cible_kind: "chapitre", cible_id: "ch", sequence: null };
const j0 = (jour: string) => ({ id: "p1", suivi_id: "s", rank: 1, done_on: jour, ressenti: null });

function projeter(base: Partial<LignesDesJ>, items: Map<string, Row>, aujourdhui: string) {
  const suivis = lecteurDesJ(lignes({ ...base, items: [...items.values()] }), CLASSIQUE).suivis(aujourdhui);
  return ecrituresDuPlan(suivis, [...items.values()], aujourdhui);
}

const base = { suivis: [suiviDuChapitre], chapters: [chapitre], subjects: [matiere] } as Partial<LignesDesJ>;

describe("the J items of the plan", () => {
  it("writes one item per coming J within 60 days, then nothing on a second run", () => {
    const items = new Map<string, Row>();
    const donnees = { ...base, passages: [j0("2026-03-01")] };
    const premiere = projeter(donnees, items, "2026-03-01");
    appliquer(items, premiere);
    expect([...items.values()].map((i) => `${i.id} ${i.day} ${i.title}`)).toEqual([
      "j:s:2 2026-03-02 J1 · Cardiologie",
      "j:s:3 2026-03-04 J3 · Cardiologie",
      "j:s:4 2026-03-08 J7 · Cardiologie",
      "j:s:5 2026-03-16 J15 · Cardiologie",
      "j:s:6 2026-03-31 J30 · Cardiologie",
    ]);
    expect(items.get("j:s:2")).toMatchObject({
      kind: "j",
      j_ref: "s:2",
      chapter_id: "ch",
      subject_id: "m",
      estimated_min: 30,
      priority: 1,
      status: "todo",
      pinned: false,
      reason: "",
    });
    expect(projeter(donnees, items, "2026-03-01")).toEqual([]);
  });

  it("leaves out the J beyond the horizon", () => {
    const items = new Map<string, Row>();
    appliquer(items, projeter({ ...base, passages: [j0("2026-03-01")] }, items, "2026-01-20"));
    expect([...items.keys()]).toEqual(["j:s:2", "j:s:3", "j:s:4", "j:s:5"]);
  });

  it("keeps a J moved to Wednesday on Wednesday, with its time", () => {
    const items = new Map<string, Row>();
    const donnees = { ...base, passages: [j0("2026-03-01")] };
    appliquer(items, projeter(donnees, items, "2026-03-01"));
    // J1 falls on Monday 2 March; the student drops it on Wednesday at 18:00.
    items.set("j:s:2", { ...items.get("j:s:2")!, day: "2026-03-04", start_min: 1080, pinned: true });
    const apres = projeter(donnees, items, "2026-03-01");
    appliquer(items, apres);
    expect(items.get("j:s:2")).toMatchObject({ day: "2026-03-04", start_min: 1080, pinned: true });
    // The following J are planned from the moved day.
    expect(items.get("j:s:3")?.day).toBe("2026-03-06");
    expect(projeter(donnees, items, "2026-03-01")).toEqual([]);
  });

  it("keeps a J pinned more than 60 days ahead", () => {
    const items = new Map<string, Row>();
    const donnees = { ...base, passages: [j0("2026-03-01")] };
    appliquer(items, projeter(donnees, items, "2026-03-01"));
    items.set("j:s:3", { ...items.get("j:s:3")!, day: "2026-06-15", pinned: true });
    appliquer(items, projeter(donnees, items, "2026-03-01"));
    expect(items.get("j:s:3")).toMatchObject({ day: "2026-06-15", pinned: true });
  });

  it("brings a pinned J that became late back to today, unpinned and marked late", () => {
    const items = new Map<string, Row>();
    const donnees = { ...base, passages: [j0("2026-03-01")] };
    appliquer(items, projeter(donnees, items, "2026-03-01"));
    items.set("j:s:2", { ...items.get("j:s:2")!, day: "2026-03-03", start_min: 600, pinned: true });
    appliquer(items, projeter(donnees, items, "2026-03-05"));
    expect(items.get("j:s:2")).toMatchObject({
      day: "2026-03-05",
      start_min: null,
      pinned: false,
      reason: "en retard",
    });
    expect(projeter(donnees, items, "2026-03-05")).toEqual([]);
  });

  it("marks the eve of an exam", () => {
    const items = new Map<string, Row>();
    const donnees = {
      ...base,
      examens: [{ id: "e", subject_id: "m", exam_date: "2026-03-07" }],
      passages: [j0("2026-03-01")],
    };
    appliquer(items, projeter(donnees, items, "2026-03-01"));
    expect(items.get("j:s:4")).toMatchObject({ day: "2026-03-06", reason: "veille d'examen" });
  });

  it("ticks an existing item when its J is done, and never creates items for past J", () => {
    const items = new Map<string, Row>();
    appliquer(items, projeter({ ...base, passages: [j0("2026-03-01")] }, items, "2026-03-01"));
    expect(items.has("j:s:1")).toBe(false);
    const fait = { id: "p2", suivi_id: "s", rank: 2, done_on: "2026-03-02", ressenti: "facile" };
    appliquer(items, projeter({ ...base, passages: [j0("2026-03-01"), fait] }, items, "2026-03-02"));
    expect(items.get("j:s:2")).toMatchObject({
      status: "done",
      done_at: "2026-03-02T11:00:00.000Z",
      day: "2026-03-02",
    });
  });

  it("removes the items of a course no longer followed, and only J items", () => {
    const items = new Map<string, Row>();
    appliquer(items, projeter({ ...base, passages: [j0("2026-03-01")] }, items, "2026-03-01"));
    items.set("autre", { id: "autre", kind: "revision", day: "2026-03-02" });
    appliquer(items, projeter({ ...base, suivis: [] }, items, "2026-03-01"));
    expect([...items.keys()]).toEqual(["autre"]);
  });

  it("leaves out a course whose chapter is gone", () => {
    const items = new Map<string, Row>();
    appliquer(items, projeter({ ...base, chapters: [], passages: [j0("2026-03-01")] }, items, "2026-03-01"));
    expect(items.size).toBe(0);
  });
});
