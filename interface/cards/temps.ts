// "Today" is the local calendar day: it starts at local midnight.

const UN_JOUR_MS = 86_400_000;

export function debutDuJour(maintenant: Date): Date {
  return new Date(maintenant.getFullYear(), maintenant.getMonth(), maintenant.getDate());
}

function deuxChiffres(n: number): string {
  return n < 10 ? `0${n}` : String(n);
}

export function jourLocal(date: Date): string {
  return `${date.getFullYear()}-${deuxChiffres(date.getMonth() + 1)}-${deuxChiffres(date.getDate())}`;
}

// Whole local calendar days from `depuis` to `jusqua` (negative when earlier),
// unaffected by daylight-saving changes in between.
export function joursLocauxEntre(depuis: Date, jusqua: Date): number {
  const a = Date.UTC(depuis.getFullYear(), depuis.getMonth(), depuis.getDate());
  const b = Date.UTC(jusqua.getFullYear(), jusqua.getMonth(), jusqua.getDate());
  return Math.round((b - a) / UN_JOUR_MS);
}

// The same local time of day, `jours` calendar days later.
export function ajouterJoursLocaux(date: Date, jours: number): Date {
  const resultat = new Date(date.getTime());
  resultat.setDate(resultat.getDate() + jours);
  return resultat;
}

// Timestamps are ISO strings; anything unreadable gives NaN.
export function instant(iso: unknown): number {
  if (typeof iso !== "string" || iso === "") return Number.NaN;
  return Date.parse(iso);
}

// The form this program writes ("2026-01-05T08:00:00.000Z") orders like the
// instants it stands for, so hot loops compare text and parse only the rest.
export function estIsoCanonique(valeur: unknown): valeur is string {
  return (
    typeof valeur === "string" &&
    valeur.length === 24 &&
    valeur.charCodeAt(23) === 90 &&
    valeur.charCodeAt(10) === 84 &&
    valeur.charCodeAt(19) === 46
  );
}

// A sortable key for a timestamp: its canonical text, or "" when unreadable.
export function cleInstant(valeur: unknown): string {
  if (estIsoCanonique(valeur)) return valeur;
  const ms = instant(valeur);
  return Number.isNaN(ms) ? "" : new Date(ms).toISOString();
}

// Whether `valeur` is at or after the instant `seuil` (given both ways).
export function auPlusTot(valeur: unknown, seuil: { iso: string; ms: number }): boolean {
  if (estIsoCanonique(valeur)) return valeur >= seuil.iso;
  return instant(valeur) >= seuil.ms;
}

export interface Instant {
  iso: string;
  ms: number;
}

export function instantDe(date: Date): Instant {
  return { iso: date.toISOString(), ms: date.getTime() };
}

export { UN_JOUR_MS };
