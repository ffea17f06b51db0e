// The six circles of a document's reading passes: what a click on circle k
// means given how many passes are declared, and the tooltip that lists them.

import { localeCourante } from "../../src/lib/i18n/langue";
import { traduire } from "../../src/lib/i18n/traduire";
import { PASSAGES_MAX, type Passage } from "./passages";

export type GesteSurCercle =
  // Keep the first `garder` passes and remove the others.
  | { genre: "retirer"; garder: number }
  // One more pass, with its reading time when known.
  | { genre: "un" }
  // Several at once, to catch up on re-readings made before: confirmed first.
  | { genre: "plusieurs"; total: number };

// `k` counts from 1. A filled circle k removes the passes after it; the last
// filled one removes itself, so a slip is undone by clicking it again.
export function gesteSurCercle(compte: number, k: number): GesteSurCercle {
  const n = Math.min(PASSAGES_MAX, Math.max(0, Math.trunc(compte)));
  const cercle = Math.min(PASSAGES_MAX, Math.max(1, Math.trunc(k)));
  if (cercle < n) return { genre: "retirer", garder: cercle };
  if (cercle === n) return { genre: "retirer", garder: n - 1 };
  if (cercle === n + 1) return { genre: "un" };
  return { genre: "plusieurs", total: cercle };
}

// A reading time typed in the prompt: a positive whole number of minutes, or
// nothing (the pass counts all the same).
export function minutesSaisies(texte: string): number | null {
  const propre = texte.trim();
  if (!/^\d+$/.test(propre)) return null;
  const minutes = Number(propre);
  return minutes >= 1 ? minutes : null;
}

// The workshop's timer gives seconds: a pass shorter than a minute is kept
// without duration rather than as "0 min".
export function minutesMesurees(secondes: number): number | null {
  const minutes = Math.floor(secondes / 60);
  return Number.isFinite(minutes) && minutes >= 1 ? minutes : null;
}

export function dureeDuPassage(minutes: number): string {
  if (minutes < 60) return traduire("{n} min", { n: minutes });
  const heures = Math.floor(minutes / 60);
  const reste = minutes % 60;
  return reste === 0
    ? traduire("{h} h", { h: heures })
    : traduire("{h} h {m}", { h: heures, m: String(reste).padStart(2, "0") });
}

function jourDuPassage(iso: string, locale: string): string {
  const date = new Date(iso);
  if (Number.isNaN(date.getTime())) return "";
  return new Intl.DateTimeFormat(locale, { day: "numeric", month: "short" }).format(date);
}

export function bulleDesPassages(passages: readonly Passage[], locale = localeCourante()): string {
  if (passages.length === 0) return traduire("Jamais déclaré — clique un rond quand tu l'as relu.");
  return passages
    .slice(0, PASSAGES_MAX)
    .map((p, i) => {
      const rang = i + 1;
      const jour = jourDuPassage(p.doneAt, locale);
      return p.minutes === null
        ? `${rang}. ${jour}`
        : traduire("{rang}. {date} — {duree}", { rang, date: jour, duree: dureeDuPassage(p.minutes) });
    })
    .join("\n");
}

// The read-only circles show an average: rounded, within 0…6.
export function cerclesPleinsDeLaMoyenne(moyenne: number): number {
  if (!Number.isFinite(moyenne)) return 0;
  return Math.min(PASSAGES_MAX, Math.max(0, Math.round(moyenne)));
}
