import { describe, expect, it } from "vitest";
import { sousFuseau } from "../../essais/fuseau";
import { jourLocal } from "../../cards/temps";
import { etiquetteDuFuseau, joursDuMois, marquesDeLAnnee, minutesDansLeJour, ordreDeCase } from "./vues";

it.each([
  [2026, 8, "2026-08-31", "2026-10-11"],
  [2026, 1, "2026-01-26", "2026-03-08"],
  [2026, 5, "2026-06-01", "2026-07-12"],
])("the month view of %i-%i runs 42 days from %s", (annee, mois, premier, dernier) => {
  const jours = joursDuMois(annee, mois);
  expect([jours.length, jourLocal(jours[0]!), jourLocal(jours[41]!)]).toEqual([42, premier, dernier]);
});

it("a month cell lists all-day first, then by hour, items without hour last, four at most", () => {
  const entrees = [
    { id: "sans-heure", allDay: false, minutes: null },
    { id: "midi", allDay: false, minutes: 720 },
    { id: "journee", allDay: true, minutes: 0 },
    { id: "matin", allDay: false, minutes: 480 },
    { id: "soir", allDay: false, minutes: 1200 },
  ];
  const { montrees, autres } = ordreDeCase(entrees);
  expect([montrees.map((e) => e.id), autres]).toEqual([["journee", "matin", "midi", "soir"], 1]);
});

it("the year view marks exam days over busy days", () => {
  const marques = marquesDeLAnnee([
    { isExam: false, startsAt: "2026-01-12T08:00:00.000Z" },
    { isExam: true, startsAt: "2026-01-12T13:00:00.000Z" },
    { isExam: false, startsAt: "2026-01-13T08:00:00.000Z" },
    { isExam: true, startsAt: "2026-01-13T23:30:00.000Z" },
  ]);
  expect(Object.fromEntries(marques)).toEqual({
    "2026-01-12": "examen",
    "2026-01-13": "occupe",
    "2026-01-14": "examen",
  });
});

describe("the device's offset on the all-day strip", () => {
  it.each([
    ["Europe/Paris", "2026-01-15T12:00:00Z", "GMT+01"],
    ["Europe/Paris", "2026-07-15T12:00:00Z", "GMT+02"],
    ["America/New_York", "2026-01-15T12:00:00Z", "GMT-05"],
    ["Asia/Kolkata", "2026-01-15T12:00:00Z", "GMT+05:30"],
  ])("%s on %s: %s", async (fuseau, jour, attendu) => {
    await sousFuseau(fuseau, () => expect(etiquetteDuFuseau(new Date(jour))).toBe(attendu));
  });
});

it.each([
  ["2026-01-15T08:00:00.000Z", "2026-01-15T09:30:00.000Z", { debut: 540, fin: 630 }],
  ["2026-01-15T22:00:00.000Z", "2026-01-16T01:00:00.000Z", { debut: 1380, fin: null }],
])("an event from %s to %s sits at %j in Paris", (debut, fin, attendu) => {
  expect(minutesDansLeJour(debut, fin)).toEqual(attendu);
});
