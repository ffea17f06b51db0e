// What the J screens say about a course: the status line under a
// document's reading rounds, the next step of a line of the side rail,
// when a J falls, and the steps the follow dialog shows before following.

import { accorder, aTraduire, traduire } from "../../src/lib/i18n/traduire";
import { localeCourante } from "../../src/lib/i18n/langue";
import { ajouterJours, joursEntre } from "../jours";
import { normaliserSequence, type Sequence } from "../sequencesJ";
import { ecartEtire, type EtatJ } from "./etatDesJ";

const UTC_MIDI = (jour: string) => new Date(`${jour}T12:00:00.000Z`);

function format(jour: string, options: Intl.DateTimeFormatOptions): string {
  return new Intl.DateTimeFormat(localeCourante(), { ...options, timeZone: "UTC" })
    .format(UTC_MIDI(jour))
    .replace(/\.(?=\s|$)/g, "");
}

// « lun. 2 mars » → "lun 2 mars"; "Mon, Mar 2" in English.
export const jourCourt = (jour: string) => format(jour, { weekday: "short", day: "numeric", month: "short" });
export const jourEtMois = (jour: string) => format(jour, { day: "numeric", month: "short" });

export const LIGNE_PAS_COMMENCE = aTraduire("Méthode des J : le J0 sera ton premier rond");
export const LIGNE_TERMINEE = aTraduire("Méthode des J : séquence terminée");

export function ligneDuPoly(etat: EtatJ): string {
  if (!etat.demarre) return traduire(LIGNE_PAS_COMMENCE);
  const prochain = etat.prochain;
  if (etat.termine || !prochain) return traduire(LIGNE_TERMINEE);
  const quand =
    prochain.statut === "retard"
      ? traduire("en retard de {n} j", { n: prochain.retard })
      : prochain.statut === "aujourdhui"
        ? traduire("aujourd'hui")
        : jourCourt(prochain.jour);
  return traduire("Méthode des J : {j} {quand}", { j: prochain.nom, quand });
}

// The next step of a followed course in the side rail.
export function prochaineEtape(etat: EtatJ): string {
  if (!etat.demarre) return traduire("à commencer");
  const p = etat.prochain;
  if (etat.termine || !p) return traduire("terminé");
  if (p.statut === "retard") return traduire("{j} · {n} j de retard", { j: p.nom, n: p.retard });
  if (p.statut === "aujourdhui") return traduire("{j} · aujourd'hui", { j: p.nom });
  return `${p.nom} · ${jourEtMois(p.jour)}`;
}

// How far a planned J is from today.
export function quandPrevu(jour: string, aujourdhui: string): string {
  const n = joursEntre(aujourdhui, jour);
  if (n === 0) return traduire("aujourd'hui");
  if (n === 1) return traduire("demain");
  if (n > 1) return accorder(n, "dans {n} jour", "dans {n} jours");
  return accorder(-n, "{n} jour de retard", "{n} jours de retard");
}

export interface Apercu {
  enRetard: string[];
  aVenir: { nom: string; jour: string }[];
}

// Learnt on `appris`, which steps of the sequence are already gone by and
// which come next (two, or three when none is late).
export function apercuDuSuivi(sequence: Sequence, appris: string, aujourdhui: string): Apercu {
  const s = normaliserSequence([...sequence]);
  const enRetard: string[] = [];
  const aVenir: { nom: string; jour: string }[] = [];
  let jour = appris;
  for (let k = 1; k < s.length; k++) {
    jour = ajouterJours(jour, ecartEtire((s[k] as number) - (s[k - 1] as number), null));
    if (jour < aujourdhui) enRetard.push(`J${s[k]}`);
    else aVenir.push({ nom: `J${s[k]}`, jour });
  }
  return { enRetard, aVenir: aVenir.slice(0, enRetard.length === 0 ? 3 : 2) };
}
