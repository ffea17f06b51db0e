import { afterEach, describe, expect, it } from "vitest";
import { fixerLangue } from "../../src/lib/i18n/langue";
import type { Row } from "../../store/catalogue";
import {
  chargeVide,
  compterCarte,
  itemAffiche,
  ordreDuPlan,
  semaineIso,
  type ChargeDeCartes,
} from "./itemsDuPlan";

const MAINTENANT = Date.parse("2026-03-29T10:00:00.000Z");

function charge(vuesDues: number, nouvelles: number): ChargeDeCartes {
  const c = chargeVide();
  for (let i = 0; i < vuesDues; i++)
    compterCarte(
      c,
      {
        id: `v${i}`,
        state: "review",
        reps: 3,
        difficulty: 5,
        last_review: "2026-03-20T10:00:00.000Z",
        due: "2026-03-29T09:00:00.000Z",
      },
      MAINTENANT,
    );
  for (let i = 0; i < nouvelles; i++)
    compterCarte(c, { id: `n${i}`, state: "new", due: "2026-04-01T00:00:00.000Z" }, MAINTENANT);
  return c;
}

const ligne = (patch: Partial<Row>): Row =>
  ({ id: "i", day: "2026-03-30", title: "Cardio", ...patch }) as Row;

afterEach(() => fixerLangue(null));

describe("the card workload of a chapter", () => {
  it("counts new cards as due, and seen cards a day past due as late", () => {
    const c = charge(2, 1);
    compterCarte(
      c,
      {
        id: "tard",
        state: "review",
        reps: 5,
        difficulty: 9,
        last_review: "2026-03-01T00:00:00.000Z",
        due: "2026-03-27T00:00:00.000Z",
      },
      MAINTENANT,
    );
    compterCarte(
      c,
      {
        id: "plus-tard",
        state: "review",
        reps: 1,
        difficulty: 2,
        last_review: "2026-03-28T00:00:00.000Z",
        due: "2026-04-10T00:00:00.000Z",
      },
      MAINTENANT,
    );
    expect(c).toEqual({
      total: 5,
      vues: 4,
      nouvelles: 1,
      dues: 4,
      retard: 1,
      parTranche: { nouvelle: 1, facile: 1, moyenne: 2, difficile: 0, tres_difficile: 1 },
    });
  });
});

describe("a plan item as shown", () => {
  it.each<[string, ChargeDeCartes | null, number]>([
    ["6 seen due cards and 3 new ones: 4 minutes, raised to 10", charge(6, 3), 10],
    ["60 seen due cards and 30 new ones: 43 minutes", charge(60, 30), 43],
    ["many cards: at most 45", charge(200, 0), 45],
    ["nothing due: its stored estimate", charge(0, 0), 25],
  ])("of kind flashcards, %s", (_cas, cartes, minutes) =>
    expect(itemAffiche(ligne({ kind: "flashcards", estimated_min: 25 }), cartes, null, true).minutes).toBe(
      minutes,
    ),
  );

  it("of kind flashcards without the flashcards module is a revision", () => {
    fixerLangue("fr");
    expect(
      itemAffiche(ligne({ kind: "flashcards", title: "Cardio — Flashcards" }), null, null, false),
    ).toMatchObject({ genre: "revision", titre: expect.stringMatching(/^Révision\s:\sCardio$/u) });
  });

  it.each<[string, string]>([
    ["Cardio — Apprendre", "Cardio — Learn"],
    ["Cardio — Réviser", "Cardio — Revise"],
    ["Révision : Cardio", "Revision: Cardio"],
    ["J3 · Cardio", "J3 · Cardio"],
  ])("titled « %s » reads « %s » in English", (titre, attendu) => {
    fixerLangue("en");
    expect(itemAffiche(ligne({ title: titre }), null, null, true).titre).toBe(attendu);
  });

  it("reads its row", () =>
    expect(
      itemAffiche(
        ligne({
          day: "2026-03-30T00:00:00",
          start_min: 600,
          pinned: true,
          status: "done",
          kind: null,
          j_ref: null,
        }),
        null,
        "#e53935",
        true,
      ),
    ).toMatchObject({
      jour: "2026-03-30",
      debut: 600,
      epinglee: true,
      fait: true,
      genre: "revision",
      minutes: 15,
      couleur: "#e53935",
    }));

  it("sorts by day, then hour with items without hour last, then title", () => {
    const items = [
      ligne({ id: "a", day: "2026-03-31", title: "A" }),
      ligne({ id: "b", day: "2026-03-30", title: "Été" }),
      ligne({ id: "c", day: "2026-03-30", title: "Zoo", start_min: 900 }),
      ligne({ id: "d", day: "2026-03-30", title: "Ecole" }),
      ligne({ id: "e", day: "2026-03-30", title: "Matin", start_min: 480 }),
    ].map((l) => itemAffiche(l, null, null, true));
    expect(items.sort(ordreDuPlan).map((i) => i.id)).toEqual(["e", "c", "d", "b", "a"]);
  });
});

describe("the ISO week of a day", () => {
  it.each<[string, number]>([
    ["2025-12-29", 1],
    ["2026-01-04", 1],
    ["2025-12-28", 52],
    ["2026-03-29", 13],
    ["2026-10-25", 43],
    ["2026-12-31", 53],
  ])("%s is in week %i", (jour, semaine) => expect(semaineIso(jour)).toBe(semaine));
});
