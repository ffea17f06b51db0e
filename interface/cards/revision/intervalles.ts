// How far away a due time is, in the words of the rating buttons and of the
// end-of-session screen.

import { localeCourante } from "../../src/lib/i18n/langue";
import { traduire } from "../../src/lib/i18n/traduire";

const MINUTE_MS = 60_000;

export function texteIntervalle(
  depuisMs: number,
  jusquaMs: number,
  locale: string = localeCourante(),
): string {
  const minutes = Math.round((jusquaMs - depuisMs) / MINUTE_MS);
  if (minutes < 60) return traduire("{n} min", { n: Math.max(1, minutes) });
  const heures = Math.round(minutes / 60);
  if (heures < 24) return traduire("{n} h", { n: heures });
  const jours = Math.round(heures / 24);
  if (jours < 30) return traduire("{n} j", { n: jours });
  const mois = Math.round(jours / 30);
  if (mois < 12) return traduire("{n} mois", { n: mois });
  const annees = new Intl.NumberFormat(locale, { minimumFractionDigits: 1, maximumFractionDigits: 1 }).format(
    jours / 365,
  );
  return traduire("{n} an", { n: annees });
}

// The interval a preview due time (ISO) would give from now.
export function intervalleDeLApercu(iso: string | undefined, maintenantMs: number): string {
  const due = iso === undefined ? Number.NaN : Date.parse(iso);
  return Number.isNaN(due) ? "" : texteIntervalle(maintenantMs, due);
}
