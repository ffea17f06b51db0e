import { describe, expect, it } from "vitest";
import { sousFuseau } from "../../essais/fuseau";
import { compteARebours, fenetreDuCompteARebours } from "./compteARebours";

const examen = (startsAt: string, isExam = true) => ({ isExam, startsAt });

describe("the countdown counts the device's calendar days", () => {
  // Local times, read in the zone the case names.
  it.each([
    ["Europe/Paris", "2026-03-02T10:00:00", "2026-03-10T09:00:00", 8, false],
    ["Europe/Paris", "2026-03-02T10:00:00", "2026-03-09T09:00:00", 7, true],
    ["Europe/Paris", "2026-03-02T10:00:00", "2026-03-02T18:00:00", 0, true],
    ["Europe/Paris", "2026-03-02T23:30:00", "2026-03-03T09:00:00", 1, true],
    ["Europe/Paris", "2026-03-02T23:30:00", "2026-03-03T00:00:00", 1, true],
    // Across the spring change of time (29 March 2026 in Paris).
    ["Europe/Paris", "2026-03-27T23:00:00", "2026-04-04T00:30:00", 8, false],
    ["America/New_York", "2026-03-02T23:30:00", "2026-03-03T09:00:00", 1, true],
    ["America/New_York", "2026-03-06T21:00:00", "2026-03-14T08:00:00", 8, false],
  ])("under %s at %s, an exam at %s is J-%i", async (fuseau, maintenant, debut, jours, urgent) => {
    await sousFuseau(fuseau, () => {
      const resultat = compteARebours([examen(new Date(debut).toISOString())], new Date(maintenant));
      expect(resultat).toMatchObject({ jours, urgent });
    });
  });
});

describe("which exam is counted down", () => {
  it("the earliest exam not before today's midnight, hidden or not; lectures and past exams do not count", () => {
    const maintenant = new Date("2026-03-02T10:00:00");
    const evenements = [
      { id: "hier", ...examen(new Date("2026-03-01T09:00:00").toISOString()) },
      { id: "cours", ...examen(new Date("2026-03-02T12:00:00").toISOString(), false) },
      { id: "tard", ...examen(new Date("2026-03-20T09:00:00").toISOString()) },
      { id: "ce-matin", ...examen(new Date("2026-03-02T08:00:00").toISOString()) },
      { id: "sans-date", isExam: true, startsAt: null },
    ];
    expect(compteARebours(evenements, maintenant)?.examen.id).toBe("ce-matin");
    expect(compteARebours(evenements.slice(0, 2), maintenant)).toBeNull();
  });

  it("looks 240 days ahead from local midnight", () => {
    const { from, to } = fenetreDuCompteARebours(new Date("2026-03-02T10:00:00"));
    expect([from.toISOString(), to.toISOString()]).toEqual([
      "2026-03-01T23:00:00.000Z",
      "2026-10-27T23:00:00.000Z",
    ]);
  });
});
