// Calendar benchmark against the real host: a university timetable of 3,000
// events (75 weekly series of 32 weeks with an excluded week, and 600 single
// events, in a described Paris zone) read by the calendar's reader (ical.js
// plus our rules), imported through the store up to the database, and the
// month view drawn, each against parsing the same file alone with ical.js.
// Figures, not pass/fail. Run with bench/calendrier/run.

import { performance } from "node:perf_hooks";
import { createRequire } from "node:module";
import { demarrerHote } from "../../interface/essais/hoteEssai";
import {
  definirStockageLocal,
  setVaultRoot,
} from "../../interface/hote/reglagesLocaux";
import {
  flushLocalWrites,
  initLocalDB,
  magasinDeLaFenetre,
} from "../../interface/store/localDB";
import { api } from "../../interface/shell/api";
import { parseIcs } from "../../interface/planning/calendrier/ics/lectureIcs";
import {
  importerCalendrier,
  offrirTypesDeBase,
} from "../../interface/planning/magasin/calendrier";
import {
  bornes,
  joursVisibles,
} from "../../interface/planning/calendrier/periode";
import { VueMois } from "../../interface/planning/ecrans/calendrier/Vues";

// The packages live beside the interface, not beside the benchmarks.
const depuisLInterface = createRequire(
  new URL("../../interface/package.json", import.meta.url),
);
const { createElement } = depuisLInterface("react") as typeof import("react");
const { renderToStaticMarkup } = depuisLInterface(
  "react-dom/server",
) as typeof import("react-dom/server");
const ICAL = depuisLInterface("ical.js") as typeof import("ical.js").default;

const SERIES = 75;
const SEMAINES = 32;
const SEULS = 600;
const MATIERES = [
  "Anatomie",
  "Physiologie",
  "Biochimie",
  "Histologie",
  "Génétique",
  "Biophysique",
];
const NATURES = ["CM", "TD", "TP", "ED"];

const deux = (n: number) => String(n).padStart(2, "0");

function emploiDuTemps(): string {
  const lignes = [
    "BEGIN:VCALENDAR",
    "VERSION:2.0",
    "PRODID:-//Banc//Emploi du temps//FR",
    "BEGIN:VTIMEZONE",
    "TZID:Europe/Paris",
    "BEGIN:DAYLIGHT",
    "TZOFFSETFROM:+0100",
    "TZOFFSETTO:+0200",
    "DTSTART:19700329T020000",
    "RRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=-1SU",
    "END:DAYLIGHT",
    "BEGIN:STANDARD",
    "TZOFFSETFROM:+0200",
    "TZOFFSETTO:+0100",
    "DTSTART:19701025T030000",
    "RRULE:FREQ=YEARLY;BYMONTH=10;BYDAY=-1SU",
    "END:STANDARD",
    "END:VTIMEZONE",
  ];
  for (let s = 0; s < SERIES; s += 1) {
    const jour = 1 + (s % 5);
    const heure = 8 + (s % 10);
    lignes.push(
      "BEGIN:VEVENT",
      `UID:serie-${s}@banc`,
      `DTSTART;TZID=Europe/Paris:202609${deux(6 + jour)}T${deux(heure)}0000`,
      `DTEND;TZID=Europe/Paris:202609${deux(6 + jour)}T${deux(heure + 1)}3000`,
      `RRULE:FREQ=WEEKLY;COUNT=${SEMAINES + 1}`,
      `EXDATE;TZID=Europe/Paris:202610${deux(18 + jour)}T${deux(heure)}0000`,
      `SUMMARY:${NATURES[s % 4]} ${MATIERES[s % 6]} groupe ${s % 7}`,
      `LOCATION:Amphi ${s % 12}\\, bâtiment ${String.fromCharCode(65 + (s % 4))}`,
      "END:VEVENT",
    );
  }
  for (let i = 0; i < SEULS; i += 1) {
    const mois = 9 + (i % 4);
    lignes.push(
      "BEGIN:VEVENT",
      `UID:seul-${i}@banc`,
      `DTSTART;TZID=Europe/Paris:2026${deux(mois)}${deux(1 + (i % 28))}T${deux(8 + (i % 11))}1500`,
      `DTEND;TZID=Europe/Paris:2026${deux(mois)}${deux(1 + (i % 28))}T${deux(9 + (i % 11))}4500`,
      `SUMMARY:${i % 50 === 0 ? "Partiel" : "Tutorat"} ${MATIERES[i % 6]} n°${i}`,
      "END:VEVENT",
    );
  }
  lignes.push("END:VCALENDAR");
  return lignes.join("\r\n");
}

function mesurer(fois: number, corps: () => unknown): number {
  const durees: number[] = [];
  for (let i = 0; i < fois; i += 1) {
    const debut = performance.now();
    corps();
    durees.push(performance.now() - debut);
  }
  return durees.sort((a, b) => a - b)[Math.floor(fois / 2)] ?? NaN;
}

test("a 3,000-event timetable: import and month view against parsing alone", async () => {
  const texte = emploiDuTemps();
  const maintenant = new Date("2026-09-01T08:00:00Z");
  const lu = parseIcs(texte, maintenant);
  expect(lu.evenements).toHaveLength(SERIES * SEMAINES + SEULS);

  const analyse = mesurer(
    5,
    () =>
      new ICAL.Component(ICAL.parse(texte)).getAllSubcomponents("vevent")
        .length,
  );
  const lecture = mesurer(5, () => parseIcs(texte, maintenant));

  const hote = await demarrerHote();
  try {
    const valeurs = new Map<string, string>();
    definirStockageLocal({
      getItem: (c) => valeurs.get(c) ?? null,
      setItem: (c, v) => void valeurs.set(c, v),
      removeItem: (c) => void valeurs.delete(c),
    });
    setVaultRoot(`${hote.dossier}/banc-calendrier`);
    await import("node:fs").then((fs) =>
      fs.mkdirSync(`${hote.dossier}/banc-calendrier`, { recursive: true }),
    );
    expect(await initLocalDB()).toEqual({ status: "ready", backend: "sqlite" });
    const types = await offrirTypesDeBase();

    let debut = performance.now();
    const { crees } = await importerCalendrier(texte, maintenant);
    const enMemoire = performance.now() - debut;
    await flushLocalWrites();
    const jusquALaBase = performance.now() - debut;
    expect(crees).toBe(SERIES * SEMAINES + SEULS);

    const jours = joursVisibles("mois", new Date("2026-10-15T12:00:00"));
    const { from, to } = bornes(jours);
    let cases = 0;
    const mois = await (async () => {
      const durees: number[] = [];
      for (let i = 0; i < 5; i += 1) {
        debut = performance.now();
        const { events } = await api.listEvents(from, to);
        const html = renderToStaticMarkup(
          createElement(VueMois, {
            jours,
            mois: 9,
            evenements: events,
            types,
            onOuvrir: () => {},
            onNouveau: () => {},
            onVoirJour: () => {},
          }),
        );
        cases = (html.match(/case-mois/g) ?? []).length;
        durees.push(performance.now() - debut);
      }
      return durees.sort((a, b) => a - b)[2] ?? NaN;
    })();
    expect(cases).toBe(42);

    const ligne = (nom: string, ms: number) =>
      `${nom.padEnd(44)} ${ms.toFixed(1).padStart(8)} ms  ×${(ms / analyse).toFixed(2)} parsing alone`;
    console.log(
      [
        `calendar: ${crees} events (${SERIES} weekly series × ${SEMAINES} + ${SEULS} single), ${(texte.length / 1024).toFixed(0)} KiB`,
        ligne("parsing alone (ical.js, no expansion)", analyse),
        ligne("reading: expansion, zones, our rules", lecture),
        ligne("import into the store (in memory)", enMemoire),
        ligne("import down to the database", jusquALaBase),
        ligne("month view: list + draw (October)", mois),
      ].join("\n"),
    );
  } finally {
    magasinDeLaFenetre().fermerPont();
    await hote.arreter();
  }
});
