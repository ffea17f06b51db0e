import { beforeEach, describe, expect, it, vi } from "vitest";
import { etalerLeRetardEcritures, reporterEcheancesEcritures } from "./retard";
import { ajouterCarte, ajouterDeck, ajouterNote, carteRevue, donneesVides } from "../essais/jeuDEssaiCartes";
import type { Ecriture } from "./lignes";

// Saturday 28 March 2026, 10:00 in Paris; clocks go forward that night.
const MAINTENANT = new Date("2026-03-28T09:00:00.000Z");

beforeEach(() => {
  vi.useFakeTimers();
  vi.setSystemTime(MAINTENANT);
});

function retard(n: number) {
  const d = donneesVides();
  const deck = ajouterDeck(d);
  const autre = ajouterDeck(d);
  // Cards overdue by n, n-1, … 1 days: the first one is the oldest.
  const cartes = Array.from({ length: n }, (_, i) =>
    ajouterCarte(
      d,
      ajouterNote(d, deck.id).id,
      carteRevue(new Date(MAINTENANT.getTime() - (n - i) * 86_400_000).toISOString()),
    ),
  );
  const neuve = ajouterCarte(d, ajouterNote(d, deck.id).id, {
    state: "new",
    due: "2026-03-01T00:00:00.000Z",
  });
  const suspendue = ajouterCarte(
    d,
    ajouterNote(d, deck.id).id,
    carteRevue("2026-03-01T00:00:00.000Z", { suspended: true }),
  );
  const future = ajouterCarte(d, ajouterNote(d, deck.id).id, carteRevue("2026-04-10T08:00:00.000Z"));
  const ailleurs = ajouterCarte(d, ajouterNote(d, autre.id).id, carteRevue("2026-03-01T00:00:00.000Z"));
  return { d, deck, cartes, neuve, suspendue, future, ailleurs };
}

const dues = (ecritures: Ecriture[]) =>
  Object.fromEntries(
    ecritures.map((e) => [e.kind === "put" ? e.id : "", e.kind === "put" ? e.patch.due : null]),
  );

describe("etalerLeRetard", () => {
  it("spreads 10 overdue cards over 3 days: 4 now, 4 tomorrow, 2 the day after, oldest first, same local time", () => {
    const { d, deck, cartes } = retard(10);
    const ecritures = etalerLeRetardEcritures(d, { deckId: deck.id }, 3, new Date());
    const nouvelles = dues(ecritures);
    expect(Object.keys(nouvelles)).toEqual(cartes.map((c) => c.id));
    const attendues = [
      ...Array(4).fill("2026-03-28T09:00:00.000Z"),
      // 10:00 in Paris again, on summer time.
      ...Array(4).fill("2026-03-29T08:00:00.000Z"),
      ...Array(2).fill("2026-03-30T08:00:00.000Z"),
    ];
    expect(cartes.map((c) => nouvelles[c.id])).toEqual(attendues);
  });

  it.each([
    [0.2, 1],
    [2.6, 3],
  ])("over %f days uses %i", (jours, n) => {
    const { d, deck } = retard(3);
    const jourDistincts = new Set(
      Object.values(dues(etalerLeRetardEcritures(d, { deckId: deck.id }, jours, new Date()))),
    );
    expect(jourDistincts.size).toBe(n);
  });

  it("without a deck, works on every deck; never on new, suspended or future cards", () => {
    const { d, cartes, ailleurs } = retard(2);
    expect(Object.keys(dues(etalerLeRetardEcritures(d, {}, 3, new Date()))).sort()).toEqual(
      [ailleurs.id, ...cartes.map((c) => c.id)].sort(),
    );
  });
});

describe("reporterEcheances", () => {
  it("by 0 days moves nothing", () => {
    const { d, deck } = retard(3);
    expect(reporterEcheancesEcritures(d, { deckId: deck.id }, 0)).toEqual([]);
    expect(reporterEcheancesEcritures(d, { deckId: deck.id }, 0.4)).toEqual([]);
  });

  it("moves every studied, unsuspended due date of the scope, overdue or not; new cards never move", () => {
    const { d, deck, cartes, future } = retard(1);
    const nouvelles = dues(reporterEcheancesEcritures(d, { deckId: deck.id }, 2));
    expect(nouvelles).toEqual({
      // 27 March 10:00 in Paris (winter time) → 29 March 10:00 (summer time).
      [cartes[0]!.id]: "2026-03-29T08:00:00.000Z",
      [future.id]: "2026-04-12T08:00:00.000Z",
    });
    expect(Object.keys(dues(reporterEcheancesEcritures(d, { deckId: deck.id }, -1)))).toHaveLength(2);
  });
});
