// How a self-test reads on screen: the mark with the locale's decimal sign,
// the day and hour of the draw, and the time it took.

import { traduire } from "../../src/lib/i18n/traduire";

export function noteSur20(sur20: number, locale: string): string {
  return new Intl.NumberFormat(locale, { maximumFractionDigits: 1 }).format(sur20);
}

// Two-digit day and short month, then two-digit hour and minute, in the
// device's time zone.
export function dateDeSeance(moment: string | null, locale: string): string | null {
  if (moment === null) return null;
  const date = new Date(moment);
  if (Number.isNaN(date.getTime())) return null;
  return traduire("{date} à {heure}", {
    date: new Intl.DateTimeFormat(locale, { day: "2-digit", month: "short" }).format(date),
    heure: new Intl.DateTimeFormat(locale, { hour: "2-digit", minute: "2-digit" }).format(date),
  });
}

// Nothing under one second or when the time was not recorded.
export function dureeDeSeance(dureeMs: number | null): string | null {
  if (dureeMs === null || !(dureeMs >= 1000)) return null;
  if (dureeMs < 60_000) return traduire("moins d'une minute");
  return traduire("{n} min", { n: Math.round(dureeMs / 60_000) });
}
