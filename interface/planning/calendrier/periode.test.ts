import { expect, it } from "vitest";
import { jourLocal } from "../../cards/temps";
import { bornes, deplacer, joursVisibles, type Vue } from "./periode";

it.each<[Vue, string, number, string, string]>([
  ["jour", "2026-03-29T12:00", 1, "2026-03-29", "2026-03-29"],
  ["semaine", "2026-03-29T12:00", 7, "2026-03-23", "2026-03-29"],
  ["mois", "2026-03-29T12:00", 42, "2026-02-23", "2026-04-05"],
  ["annee", "2028-06-01T12:00", 366, "2028-01-01", "2028-12-31"],
])("the %s view around %s shows %i days from %s to %s", (vue, curseur, n, premier, dernier) => {
  const jours = joursVisibles(vue, new Date(curseur));
  expect([jours.length, jourLocal(jours[0]!), jourLocal(jours.at(-1)!)]).toEqual([n, premier, dernier]);
});

it("a week across the spring change of time ends at Sunday's last millisecond, Paris time", () => {
  const { from, to } = bornes(joursVisibles("semaine", new Date("2026-03-25T12:00")));
  expect([from.toISOString(), to.toISOString()]).toEqual([
    "2026-03-22T23:00:00.000Z",
    "2026-03-29T21:59:59.999Z",
  ]);
});

it.each<[Vue, string, string]>([
  ["jour", "2026-01-31", "2026-02-01"],
  ["semaine", "2026-01-31", "2026-02-07"],
  ["mois", "2026-01-31", "2026-02-01"],
  ["annee", "2026-01-31", "2027-01-01"],
])("next from a %s view on %s goes to %s", (vue, jour, attendu) => {
  expect(jourLocal(deplacer(vue, new Date(`${jour}T12:00`), 1))).toBe(attendu);
});
