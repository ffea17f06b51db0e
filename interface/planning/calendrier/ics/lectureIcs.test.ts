import { readFileSync } from "node:fs";
import { describe, expect, it } from "vitest";
import { FUSEAUX, sousFuseau } from "../../../essais/fuseau";
import { FichierIcsIllisible, nettoyerTexte, parseIcs, type LectureIcs } from "./lectureIcs";

const MAINTENANT = "2026-01-01T12:00:00Z";
const exemple = (nom: string) => readFileSync(new URL(`./exemples/${nom}`, import.meta.url), "utf8");
// A wall time of the device's zone, as the instant the rows keep.
const local = (mur: string) => new Date(mur).toISOString();

function lire(nom: string): LectureIcs {
  return parseIcs(exemple(nom), new Date(MAINTENANT));
}
const resume = (lecture: LectureIcs) =>
  lecture.evenements.map((e) => [e.title, e.startsAt, e.endsAt, e.allDay, e.location]);

describe.each(FUSEAUX)("on a device in %s", (fuseau) => {
  const sous = <T>(corps: () => T) => sousFuseau(fuseau, corps);

  it("a lecture at 08:00 Paris time lands at 08:00 Paris time, by its VTIMEZONE or by its zone's name, in winter and in summer; UTC stays UTC; a floating time is the device's; an unknown zone is device time and is reported", () =>
    sous(() => {
      const lecture = lire("fuseau-decrit.ics");
      expect(resume(lecture)).toEqual([
        ["CM Anatomie (hiver)", "2026-01-12T07:00:00.000Z", "2026-01-12T09:00:00.000Z", false, null],
        ["CM Anatomie (été)", "2026-04-06T06:00:00.000Z", "2026-04-06T08:00:00.000Z", false, null],
        ["TD sans VTIMEZONE", "2026-01-12T13:00:00.000Z", "2026-01-12T14:30:00.000Z", false, null],
        // No DTEND: one hour.
        ["Réunion en UTC sans fin", "2025-03-10T08:00:00.000Z", "2025-03-10T09:00:00.000Z", false, null],
        ["Heure flottante", local("2026-01-12T09:00"), local("2026-01-12T10:00"), false, null],
        ["Fuseau inconnu", local("2026-01-12T09:00"), local("2026-01-12T10:00"), false, null],
      ]);
      expect(lecture.fuseauxInconnus).toEqual(["Fuseau de Nulle Part"]);
    }));

  it("an alarm's summary and description never rename the event", () =>
    sous(() => {
      expect(resume(lire("alarme.ics"))).toEqual([
        ["Partiel de biochimie", "2026-01-15T08:00:00.000Z", "2026-01-15T09:00:00.000Z", false, null],
      ]);
    }));

  it("texts are unescaped in every property, and a quoted parameter holding ':' is read whole", () =>
    sous(() => {
      expect(resume(lire("echappements.ics"))).toEqual([
        [
          "TD, groupe B; salle 3 \\ bis suite",
          "2026-01-15T08:00:00.000Z",
          "2026-01-15T09:00:00.000Z",
          false,
          "Amphi A, bât. 2; porte \\ 3",
        ],
      ]);
    }));

  it("recurrences: several days every other week, UNTIL as a date including that day, DURATION, EXDATE, a moved instance replacing its own, COUNT of any frequency", () =>
    sous(() => {
      const lecture = lire("recurrences.ics");
      const parTitre = (debut: string) =>
        lecture.evenements.filter((e) => e.title.startsWith(debut)).map((e) => [e.startsAt, e.endsAt]);
      expect(parTitre("CM Physiologie").map(([debut]) => debut)).toEqual([
        "2025-09-01T06:00:00.000Z",
        "2025-09-03T06:00:00.000Z",
        "2025-09-15T06:00:00.000Z",
        "2025-09-17T06:00:00.000Z",
      ]);
      expect(parTitre("TD Biophysique")).toEqual([
        ["2025-09-01T12:00:00.000Z", "2025-09-01T13:30:00.000Z"],
        ["2025-09-08T12:00:00.000Z", "2025-09-08T13:30:00.000Z"],
        ["2025-09-15T12:00:00.000Z", "2025-09-15T13:30:00.000Z"],
      ]);
      expect(parTitre("Tutorat").map(([debut]) => debut?.slice(0, 10))).toEqual([
        "2025-09-01",
        "2025-09-02",
        "2025-09-04",
        "2025-09-05",
      ]);
      expect(
        lecture.evenements.filter((e) => e.title.startsWith("TP Chimie")).map((e) => [e.title, e.startsAt]),
      ).toEqual([
        ["TP Chimie", "2025-10-06T08:00:00.000Z"],
        ["TP Chimie (déplacé)", "2025-10-14T14:00:00.000Z"],
        // Paris left summer time on 26 October.
        ["TP Chimie", "2025-10-20T08:00:00.000Z"],
      ]);
      expect(parTitre("Point mensuel")).toHaveLength(3);
      expect([lecture.seriesSansFin, lecture.seriesCoupees]).toEqual([0, 0]);
    }));

  it("a series without end is read up to twelve months ahead, keeping its Paris hour across both changes of time, and says so", () =>
    sous(() => {
      const lecture = lire("sans-fin.ics");
      const debuts = lecture.evenements.map((e) => e.startsAt);
      expect(debuts).toHaveLength(52);
      expect([debuts[0], debuts[12], debuts[42], debuts[51]]).toEqual([
        "2026-01-05T17:00:00.000Z",
        "2026-03-30T16:00:00.000Z",
        "2026-10-26T17:00:00.000Z",
        "2026-12-28T17:00:00.000Z",
      ]);
      expect(lecture.seriesSansFin).toBe(1);
    }));

  it("an all-day event without DTEND lasts its day; one with DTEND ends the day before it", () =>
    sous(() => {
      expect(resume(lire("journees.ics"))).toEqual([
        ["Journée sans DTEND", local("2026-03-10T00:00"), local("2026-03-10T23:59"), true, null],
        ["Stage de trois jours", local("2026-03-16T00:00"), local("2026-03-18T23:59"), true, null],
      ]);
    }));

  it("cancelled events and cancelled instances are not imported, events without title are not either, and both are counted", () =>
    sous(() => {
      const lecture = lire("annules.ics");
      expect(lecture.evenements.map((e) => e.startsAt)).toEqual([
        "2026-01-05T08:00:00.000Z",
        "2026-01-19T08:00:00.000Z",
      ]);
      expect(lecture.ecartes).toEqual({ annule: 2, incomplet: 1, illisible: 0, horsLimite: 0 });
    }));
});

describe("hostile files", () => {
  it.each([
    ["not a calendar", "bonjour"],
    ["an unclosed calendar", "BEGIN:VCALENDAR\nBEGIN:VEVENT\nDTSTART:20260101T080000Z\n"],
  ])("%s cannot be read", (_, texte) => {
    expect(() => parseIcs(texte, new Date(MAINTENANT))).toThrow(FichierIcsIllisible);
  });

  it("a file past the size cap is refused before it is parsed", () => {
    expect(() => parseIcs("X".repeat(9 * 1024 * 1024), new Date(MAINTENANT))).toThrow(
      "fichier trop volumineux",
    );
  });

  it("a daily series without end is cut at its cap and the cut is counted", () => {
    const texte = [
      "BEGIN:VCALENDAR",
      "BEGIN:VEVENT",
      "UID:x",
      "DTSTART:20200101T080000Z",
      "RRULE:FREQ=DAILY;COUNT=5000",
      "SUMMARY:Sans cesse",
      "END:VEVENT",
      "END:VCALENDAR",
    ].join("\r\n");
    const lecture = parseIcs(texte, new Date(MAINTENANT));
    expect([lecture.evenements.length, lecture.seriesCoupees]).toEqual([1000, 1]);
  });

  it.each([
    ["line breaks and tabs", "CM\nAnatomie\t1", "CM Anatomie 1"],
    ["bidirectional overrides", "Partiel\u202e lamron", "Partiel lamron"],
    ["too long", "a".repeat(500), "a".repeat(200)],
  ])("a title with %s is cleaned", (_, brut, attendu) => {
    expect(nettoyerTexte(brut, 200)).toBe(attendu);
  });
});
