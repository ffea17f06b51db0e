// Wall-clock times of a named zone turned into instants when the file names
// a zone (TZID) without describing it (no VTIMEZONE): the platform's zone
// database answers for the usual "Area/City" names.

const FORMATS = new Map<string, Intl.DateTimeFormat | null>();

function format(fuseau: string): Intl.DateTimeFormat | null {
  if (!FORMATS.has(fuseau)) {
    try {
      FORMATS.set(
        fuseau,
        new Intl.DateTimeFormat("en-US", {
          timeZone: fuseau,
          hourCycle: "h23",
          year: "numeric",
          month: "numeric",
          day: "numeric",
          hour: "numeric",
          minute: "numeric",
          second: "numeric",
        }),
      );
    } catch {
      FORMATS.set(fuseau, null);
    }
  }
  return FORMATS.get(fuseau) ?? null;
}

// Some programs prefix the zone's name with a path of their own
// ("/freeassociation.sourceforge.net/Tzfile/Europe/Paris").
export function fuseauConnu(tzid: string): string | null {
  const nom = tzid.trim().replace(/^"|"$/g, "");
  if (format(nom)) return nom;
  const fin = /([A-Za-z_]+\/[A-Za-z_+-]+(?:\/[A-Za-z_+-]+)?)$/.exec(nom)?.[1];
  return fin && format(fin) ? fin : null;
}

function decalage(fuseau: string, instant: number): number {
  const parties = format(fuseau)?.formatToParts(new Date(instant)) ?? [];
  const valeur = (type: string) => Number(parties.find((p) => p.type === type)?.value ?? 0);
  const mur = Date.UTC(
    valeur("year"),
    valeur("month") - 1,
    valeur("day"),
    valeur("hour"),
    valeur("minute"),
    valeur("second"),
  );
  return mur - Math.floor(instant / 1000) * 1000;
}

export interface Mur {
  year: number;
  month: number;
  day: number;
  hour: number;
  minute: number;
  second: number;
}

// A wall time that does not exist (spring gap) moves forward, as clocks do.
export function murEnInstant(mur: Mur, fuseau: string): number {
  const naif = Date.UTC(mur.year, mur.month - 1, mur.day, mur.hour, mur.minute, mur.second);
  const premier = naif - decalage(fuseau, naif);
  return naif - decalage(fuseau, premier);
}
