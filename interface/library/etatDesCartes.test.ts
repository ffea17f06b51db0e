import { describe, expect, it } from "vitest";
import type { Row } from "../store/catalogue";
import { ETAT_VIDE, etatsDesCartes, finDuJourLocal, type LignesDesMatieres } from "./etatDesCartes";

const ligne = (id: string, valeurs: Record<string, unknown> = {}): Row =>
  ({ id, updated_at: "", deleted_at: null, ...valeurs }) as Row;

// Two subjects; deck k1 filed under m1 directly, deck k2 through a chapter of m1.
const base = (cartes: Row[], plus: Partial<LignesDesMatieres> = {}): LignesDesMatieres => ({
  subjects: [ligne("m1"), ligne("m2")],
  chapters: [ligne("c1", { subject_id: "m1" })],
  decks: [ligne("k1", { subject_id: "m1" }), ligne("k2", { chapter_id: "c1" })],
  notes: [ligne("n1", { deck_id: "k1" }), ligne("n2", { deck_id: "k2" })],
  cards: cartes,
  documents: [],
  ...plus,
});

const carte = (id: string, valeurs: Record<string, unknown>) => ligne(id, { note_id: "n1", ...valeurs });

describe("a subject's card state", () => {
  const maintenant = new Date("2026-03-10T09:00:00.000Z");
  const hier = "2026-03-09T09:00:00.000Z";
  const ceSoir = "2026-03-10T22:30:00.000Z"; // 23:30 in Paris
  const demain = "2026-03-10T23:30:00.000Z"; // 00:30 tomorrow in Paris

  it.each([
    {
      cas: "cards by stage, due ones counted until local midnight",
      cartes: [
        carte("a", { state: "new", due: hier }),
        carte("b", { state: "learning", due: ceSoir }),
        carte("c", { state: "relearning", due: demain }),
        carte("d", { state: "review", scheduled_days: 20, due: hier }),
        carte("e", { state: "review", scheduled_days: 21, due: demain }),
        ligne("f", { note_id: "n2", state: "review", scheduled_days: 40, due: hier }),
      ],
      attendu: { total: 6, neuves: 1, apprentissage: 2, jeunes: 1, mures: 2, aRevoir: 3 },
    },
    {
      cas: "new cards are never due",
      cartes: [carte("a", { state: "new", due: hier }), carte("b", { state: "new", due: hier })],
      attendu: { total: 2, neuves: 2, aRevoir: 0 },
    },
    {
      cas: "suspended and deleted cards, and cards of deleted notes, are not counted",
      cartes: [
        carte("a", { state: "review", due: hier, suspended: true }),
        carte("b", { state: "review", due: hier, deleted_at: hier }),
        ligne("c", { note_id: "absente", state: "review", due: hier }),
      ],
      attendu: {},
    },
    {
      cas: "an unreadable due date is not due",
      cartes: [carte("a", { state: "review", scheduled_days: 3, due: "bientôt" })],
      attendu: { total: 1, jeunes: 1 },
    },
  ])("$cas", ({ cartes, attendu }) => {
    const etats = etatsDesCartes(base(cartes), maintenant);
    expect(etats.get("m1")).toEqual({ ...ETAT_VIDE, ...attendu });
    expect(etats.get("m2")).toEqual(ETAT_VIDE);
  });

  it("counts the documents of the subject and of its chapters, live ones only", () => {
    const documents = [
      ligne("d1", { subject_id: "m1" }),
      ligne("d2", { chapter_id: "c1", subject_id: "m1" }),
      ligne("d3", { chapter_id: "c1" }),
      ligne("d4", { subject_id: "m2" }),
      ligne("d5", { subject_id: "m1", deleted_at: "2026-01-01T00:00:00.000Z" }),
    ];
    const etats = etatsDesCartes(base([], { documents }), maintenant);
    expect([etats.get("m1")?.polys, etats.get("m2")?.polys]).toEqual([3, 1]);
  });

  it("takes the deck's own subject before its chapter's", () => {
    const decks = [ligne("k1", { subject_id: "m2", chapter_id: "c1" })];
    const etats = etatsDesCartes(base([carte("a", { state: "new" })], { decks }), maintenant);
    expect([etats.get("m1")?.total, etats.get("m2")?.total]).toEqual([0, 1]);
  });
});

describe("the end of the local day", () => {
  it.each([
    { cas: "an ordinary day", maintenant: "2026-03-10T09:00:00.000Z", fin: "2026-03-10T22:59:59.999Z" },
    {
      cas: "the spring change (a 23-hour day)",
      maintenant: "2026-03-29T09:00:00.000Z",
      fin: "2026-03-29T21:59:59.999Z",
    },
    {
      cas: "the autumn change (a 25-hour day)",
      maintenant: "2026-10-25T09:00:00.000Z",
      fin: "2026-10-25T22:59:59.999Z",
    },
    {
      cas: "just after local midnight, still UTC's day before",
      maintenant: "2026-03-09T23:30:00.000Z",
      fin: "2026-03-10T22:59:59.999Z",
    },
  ])("$cas", ({ maintenant, fin }) => {
    expect(new Date(finDuJourLocal(new Date(maintenant))).toISOString()).toBe(fin);
  });

  it("decides what is due today on a daylight-saving day", () => {
    const lignes = base([
      carte("avant", { state: "review", due: "2026-10-25T22:30:00.000Z" }), // 23:30 local, today
      carte("apres", { state: "review", due: "2026-10-25T23:30:00.000Z" }), // 00:30 tomorrow
    ]);
    expect(etatsDesCartes(lignes, new Date("2026-10-25T09:00:00.000Z")).get("m1")?.aRevoir).toBe(1);
  });
});
