// Reading an iCalendar file into events: ical.js parses, unescapes, resolves
// time zones and expands recurrences; this file decides what is kept, caps
// what a hostile file could make us do, and counts what is left out and why.

import ICAL from "ical.js";
import { fuseauConnu, murEnInstant } from "./fuseaux";

export const TAILLE_MAX_ICS = 8 * 1024 * 1024;
export const OCCURRENCES_PAR_SERIE = 1000;
export const EVENEMENTS_MAX = 20000;
export const MOIS_SANS_FIN = 12;
const LONGUEUR_TITRE = 200;
const LONGUEUR_LIEU = 200;

export interface EvenementLu {
  title: string;
  startsAt: string;
  endsAt: string;
  allDay: boolean;
  location: string | null;
}

export type RaisonDEcart = "annule" | "incomplet" | "illisible" | "horsLimite";

export interface LectureIcs {
  evenements: EvenementLu[];
  ecartes: Record<RaisonDEcart, number>;
  // Series without end, read up to twelve months ahead.
  seriesSansFin: number;
  // Series cut at the per-series cap.
  seriesCoupees: number;
  // Zones neither described in the file nor known here: read as device time.
  fuseauxInconnus: string[];
}

export class FichierIcsIllisible extends Error {}

// Control characters (line breaks included) and bidirectional overrides
// become blanks: a title is one line and shows what it says.
export function nettoyerTexte(valeur: unknown, longueur: number): string {
  if (typeof valeur !== "string") return "";
  return valeur
    .replace(/[\u0000-\u001f\u007f-\u009f\u202a-\u202e\u2066-\u2069]/g, " ")
    .replace(/\s+/g, " ")
    .trim()
    .slice(0, longueur)
    .trim();
}

type Temps = InstanceType<typeof ICAL.Time>;
type Composant = InstanceType<typeof ICAL.Component>;
type Evenement = InstanceType<typeof ICAL.Event>;

interface Contexte {
  inconnus: Set<string>;
}

// The instant a time stands for. A date is the device's midnight; a time in
// UTC stays so; a zone described by the file is ical.js's; a named zone the
// file does not describe is looked up; a floating time is device time.
function instantDe(temps: Temps, tzid: string | null, contexte: Contexte): number {
  const { year, month, day, hour, minute, second } = temps;
  if (temps.isDate) return new Date(year, month - 1, day).getTime();
  const zone = temps.zone;
  if (zone === ICAL.Timezone.utcTimezone) return Date.UTC(year, month - 1, day, hour, minute, second);
  if (zone && zone !== ICAL.Timezone.localTimezone && zone.component) return temps.toUnixTime() * 1000;
  if (tzid) {
    const fuseau = fuseauConnu(tzid);
    if (fuseau) return murEnInstant({ year, month, day, hour, minute, second }, fuseau);
    contexte.inconnus.add(nettoyerTexte(tzid, 60));
  }
  return new Date(year, month - 1, day, hour, minute, second).getTime();
}

const tzidDe = (composant: Composant, nom: string): string | null => {
  const valeur = composant.getFirstProperty(nom)?.getParameter("tzid");
  return typeof valeur === "string" && valeur !== "" ? valeur : null;
};

const estAnnule = (composant: Composant) =>
  String(composant.getFirstPropertyValue("status") ?? "").toUpperCase() === "CANCELLED";

// A date-only UNTIL bounds a timed series by that whole day: read it as the
// day's last second in the zone of the start.
function untilJourInclus(composant: Composant): void {
  const debut = composant.getFirstPropertyValue("dtstart");
  if (!(debut instanceof ICAL.Time) || debut.isDate) return;
  for (const propriete of composant.getAllProperties("rrule")) {
    const regle = propriete.getFirstValue();
    if (!(regle instanceof ICAL.Recur) || !regle.until?.isDate) continue;
    const { year, month, day } = regle.until;
    regle.until = ICAL.Time.fromData({ year, month, day, hour: 23, minute: 59, second: 59 }, debut.zone);
    propriete.setValue(regle);
  }
}

function sansFin(composant: Composant): boolean {
  return composant.getAllProperties("rrule").some((p) => {
    const regle = p.getFirstValue();
    return regle instanceof ICAL.Recur && !regle.isFinite();
  });
}

interface Occurrence {
  debut: Temps;
  fin: Temps | null;
  composant: Composant;
}

// Without DTEND or DURATION: one day for a date, one hour for a time.
function finDe(occurrence: Occurrence, contexte: Contexte, debutMs: number): number {
  const { debut, fin, composant } = occurrence;
  if (debut.isDate) {
    let dernier = debut;
    if (fin && fin.compare(debut) > 0) {
      dernier = fin.clone();
      // DTEND of a date is the first day after the event.
      if (fin.isDate) dernier.adjust(-1, 0, 0, 0);
    }
    return new Date(dernier.year, dernier.month - 1, dernier.day, 23, 59).getTime();
  }
  const aUneFin = composant.hasProperty("dtend") || composant.hasProperty("duration");
  if (!fin || !aUneFin) return debutMs + 3_600_000;
  const tzid = composant.hasProperty("dtend") ? tzidDe(composant, "dtend") : tzidDe(composant, "dtstart");
  return instantDe(fin, tzid, contexte);
}

function evenementDe(occurrence: Occurrence, contexte: Contexte): EvenementLu | null {
  const { composant, debut } = occurrence;
  const title = nettoyerTexte(composant.getFirstPropertyValue("summary"), LONGUEUR_TITRE);
  if (title === "") return null;
  const debutMs = instantDe(debut, tzidDe(composant, "dtstart"), contexte);
  const finMs = finDe(occurrence, contexte, debutMs);
  if (!Number.isFinite(debutMs) || !Number.isFinite(finMs)) return null;
  const lieu = nettoyerTexte(composant.getFirstPropertyValue("location"), LONGUEUR_LIEU);
  return {
    title,
    startsAt: new Date(debutMs).toISOString(),
    endsAt: new Date(finMs).toISOString(),
    allDay: debut.isDate,
    location: lieu === "" ? null : lieu,
  };
}

function calendriers(texte: string): Composant[] {
  let analyse: unknown;
  try {
    analyse = ICAL.parse(texte);
  } catch (erreur) {
    throw new FichierIcsIllisible(erreur instanceof Error ? erreur.message : String(erreur));
  }
  const racines = Array.isArray(analyse) && Array.isArray(analyse[0]) ? analyse : [analyse];
  return racines.map((racine) => new ICAL.Component(racine as unknown[]));
}

export function parseIcs(texte: string, maintenant: Date): LectureIcs {
  if (texte.length > TAILLE_MAX_ICS) throw new FichierIcsIllisible("fichier trop volumineux");
  const contexte: Contexte = { inconnus: new Set() };
  const lecture: LectureIcs = {
    evenements: [],
    ecartes: { annule: 0, incomplet: 0, illisible: 0, horsLimite: 0 },
    seriesSansFin: 0,
    seriesCoupees: 0,
    fuseauxInconnus: [],
  };
  const horizon = new Date(
    maintenant.getFullYear(),
    maintenant.getMonth() + MOIS_SANS_FIN,
    maintenant.getDate(),
  );

  const garder = (occurrence: Occurrence) => {
    if (estAnnule(occurrence.composant)) {
      lecture.ecartes.annule += 1;
      return;
    }
    const evenement = evenementDe(occurrence, contexte);
    if (!evenement) lecture.ecartes.incomplet += 1;
    else if (lecture.evenements.length >= EVENEMENTS_MAX) lecture.ecartes.horsLimite += 1;
    else lecture.evenements.push(evenement);
  };

  for (const calendrier of calendriers(texte)) {
    const composants = calendrier.getAllSubcomponents("vevent");
    const maitres: Composant[] = [];
    const deplaces = new Map<string, Composant[]>();
    for (const composant of composants) {
      const uid = String(composant.getFirstPropertyValue("uid") ?? "");
      if (composant.hasProperty("recurrence-id") && uid !== "") {
        deplaces.set(uid, [...(deplaces.get(uid) ?? []), composant]);
      } else maitres.push(composant);
    }
    const uidsDeSeries = new Set<string>();
    for (const composant of maitres) {
      try {
        if (!composant.hasProperty("dtstart")) {
          lecture.ecartes.incomplet += 1;
          continue;
        }
        untilJourInclus(composant);
        const uid = String(composant.getFirstPropertyValue("uid") ?? "");
        // Its own moved instances only: left to itself, ical.js would look
        // through every event of the calendar for each series.
        const evenement: Evenement = new ICAL.Event(composant, {
          strictExceptions: true,
          exceptions: deplaces.get(uid) ?? [],
        });
        if (!evenement.isRecurring()) {
          garder({ debut: evenement.startDate, fin: evenement.endDate, composant });
          continue;
        }
        uidsDeSeries.add(uid);
        const illimitee = sansFin(composant);
        if (illimitee) lecture.seriesSansFin += 1;
        const iterateur = evenement.iterator();
        let compte = 0;
        for (let suivant = iterateur.next(); suivant; suivant = iterateur.next()) {
          if (illimitee && suivant.toJSDate() > horizon) break;
          if (compte >= OCCURRENCES_PAR_SERIE) {
            lecture.seriesCoupees += 1;
            break;
          }
          compte += 1;
          const details = evenement.getOccurrenceDetails(suivant);
          garder({ debut: details.startDate, fin: details.endDate, composant: details.item.component });
        }
      } catch {
        lecture.ecartes.illisible += 1;
      }
    }
    // A moved instance whose series is not in the file stands alone.
    for (const [uid, liste] of deplaces) {
      if (uidsDeSeries.has(uid)) continue;
      for (const composant of liste) {
        try {
          const evenement = new ICAL.Event(composant, { exceptions: [] });
          garder({ debut: evenement.startDate, fin: evenement.endDate, composant });
        } catch {
          lecture.ecartes.illisible += 1;
        }
      }
    }
  }
  lecture.fuseauxInconnus = [...contexte.inconnus];
  return lecture;
}
