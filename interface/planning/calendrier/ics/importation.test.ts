import { readFileSync } from "node:fs";
import { afterEach, describe, expect, it } from "vitest";
import { fixerLangue } from "../../../src/lib/i18n/langue";
import { issueDeLImport, planifierImport } from "./importation";
import { parseIcs, type EvenementLu, type LectureIcs } from "./lectureIcs";

afterEach(() => fixerLangue(null));
// French typography puts a non-breaking space before ":".
const fr = (texte: string) => texte.replace(" :", "\u00a0:");

const TYPES = [
  { id: "cm", name: "CM", color: "#3f51b5", position: 0 },
  { id: "ed", name: "ED", color: "#8e24aa", position: 1 },
];
const MATIERES = [
  { id: "art", name: "Art" },
  { id: "ana", name: "Anatomie" },
  { id: "poids", name: "Poids et mesures" },
];
const lu = (title: string, startsAt = "2026-01-12T08:00:00.000Z"): EvenementLu => ({
  title,
  startsAt,
  endsAt: startsAt,
  allDay: false,
  location: null,
});

describe("what each imported event becomes", () => {
  it.each([
    ["Partiel d'anatomie", { isExam: true, typeId: null, color: "#d50000", subjectId: "ana" }],
    ["CM Anatomie", { isExam: false, typeId: "cm", color: "#3f51b5", subjectId: "ana" }],
    ["TD de dessin", { isExam: false, typeId: "ed", color: "#8e24aa", subjectId: null }],
    // No base type TP exists, and an import creates none.
    ["TP chimie", { isExam: false, typeId: null, color: "#039be5", subjectId: null }],
    ["Collège de France", { isExam: false, typeId: null, color: "#039be5", subjectId: null }],
    ["Wednesday meeting", { isExam: false, typeId: null, color: "#039be5", subjectId: null }],
    ["Poids et mesures", { isExam: false, typeId: null, color: "#039be5", subjectId: "poids" }],
    ["Partiel", { isExam: true, typeId: null, color: "#d50000", subjectId: null }],
    ["Histoire de l'art", { isExam: false, typeId: null, color: "#039be5", subjectId: "art" }],
  ])("%s", (titre, attendu) => {
    expect(planifierImport([lu(titre)], [], TYPES, MATIERES).aCreer[0]).toMatchObject(attendu);
  });
});

describe("duplicates", () => {
  it("an event with the same title, accents and case aside, at the same start is skipped, within the file too", () => {
    const plan = planifierImport(
      [
        lu("CM Anatomie"),
        lu("cm anatomie"),
        lu("CM Anatomie", "2026-01-19T08:00:00.000Z"),
        lu("CM Anatomié"),
      ],
      [{ title: "CM  ANATOMIE", startsAt: "2026-01-19T08:00:00.000Z" }],
      TYPES,
      MATIERES,
    );
    expect([plan.aCreer.map((e) => e.startsAt), plan.doublons]).toEqual([["2026-01-12T08:00:00.000Z"], 3]);
  });

  it("importing the same file twice creates nothing the second time and says so", () => {
    const lecture = parseIcs(
      readFileSync(new URL("./exemples/recurrences.ics", import.meta.url), "utf8"),
      new Date("2026-01-01T12:00:00Z"),
    );
    const premier = planifierImport(lecture.evenements, [], TYPES, MATIERES);
    const second = planifierImport(lecture.evenements, premier.aCreer, TYPES, MATIERES);
    expect([premier.aCreer.length, second.aCreer.length, second.doublons]).toEqual([17, 0, 17]);
    expect(issueDeLImport(lecture, second)).toEqual({
      kind: "rienDeNouveau",
      lignes: [fr("Rien de nouveau : les 17 événements de ce fichier sont déjà au calendrier.")],
    });
  });
});

const lecture = (evenements: EvenementLu[], champs: Partial<LectureIcs> = {}): LectureIcs => ({
  evenements,
  ecartes: { annule: 0, incomplet: 0, illisible: 0, horsLimite: 0 },
  seriesSansFin: 0,
  seriesCoupees: 0,
  fuseauxInconnus: [],
  ...champs,
});

describe("the report", () => {
  const quatre = [
    lu("Partiel d'anatomie"),
    lu("CM Anatomie"),
    lu("Footing"),
    lu("Footing", "2026-01-13T08:00:00.000Z"),
  ];

  it.each<[string, LectureIcs, { title: string; startsAt: string }[], string, string[]]>([
    [
      "an import with every count, zero counts left out",
      lecture(quatre),
      [{ title: "Footing", startsAt: "2026-01-13T08:00:00.000Z" }],
      "importe",
      [
        "3 événements importés.",
        "1 marqué comme épreuve.",
        "1 typé automatiquement d'après son intitulé.",
        "2 rattachés à une matière.",
        "1 déjà présent, ignoré.",
      ],
    ],
    [
      "what was left out, and why",
      lecture([lu("Footing")], {
        ecartes: { annule: 2, incomplet: 1, illisible: 0, horsLimite: 0 },
        seriesSansFin: 1,
        fuseauxInconnus: ["Fuseau de Nulle Part"],
      }),
      [],
      "importe",
      [
        "1 événement importé.",
        "2 événements annulés, non importés.",
        "1 événement sans date ou sans titre, ignoré.",
        "1 série sans fin, importée sur les 12 prochains mois.",
        fr("Fuseau horaire inconnu, lu à l'heure de cet appareil : Fuseau de Nulle Part."),
      ],
    ],
    [
      "a file of cancelled events only",
      lecture([], { ecartes: { annule: 1, incomplet: 0, illisible: 0, horsLimite: 0 } }),
      [],
      "vide",
      ["Aucun événement trouvé dans ce fichier .ics.", "1 événement annulé, non importé."],
    ],
    [
      "a single duplicate",
      lecture([lu("Footing")]),
      [{ title: "Footing", startsAt: "2026-01-12T08:00:00.000Z" }],
      "rienDeNouveau",
      [fr("Rien de nouveau : l'événement de ce fichier est déjà au calendrier.")],
    ],
  ])("%s", (_, lue, existants, kind, lignes) => {
    fixerLangue("fr");
    expect(issueDeLImport(lue, planifierImport(lue.evenements, existants, TYPES, MATIERES))).toEqual({
      kind,
      lignes,
    });
  });

  it("reads in English", () => {
    fixerLangue("en");
    const lue = lecture([lu("Partiel"), lu("CM x")]);
    expect(issueDeLImport(lue, planifierImport(lue.evenements, [], TYPES, MATIERES)).lignes).toEqual([
      "2 events imported.",
      "1 marked as an exam.",
      "1 typed automatically from its title.",
    ]);
  });
});
