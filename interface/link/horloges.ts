// Keys of the journal and the clocks kept for them: for a row key, the latest
// deletion known; for a meta-entry key, the latest change; plus the logical
// clock's high-water mark.

import { estInstantAdmis } from "./versions";

const NUL = "\u0000";
export const CLE_HLC = `${NUL}hlc`;

export function cleLigne(table: string, id: string): string {
  return `${table}${NUL}${id}`;
}

export function cleEntree(cle: string, entree: string): string {
  return `m${NUL}${cle}${NUL}${entree}`;
}

// The row key's parts, or null for a meta-entry key or the high-water mark.
export function partiesDeCleLigne(cle: string): { table: string; id: string } | null {
  if (cle.startsWith(`m${NUL}`) || cle.startsWith(NUL)) return null;
  const i = cle.indexOf(NUL);
  return i < 0 ? null : { table: cle.slice(0, i), id: cle.slice(i + 1) };
}

export class Horloges {
  private readonly temps = new Map<string, number>();

  get(cle: string): number {
    return this.temps.get(cle) ?? 0;
  }

  lever(cle: string, t: number): void {
    if (t > this.get(cle)) this.temps.set(cle, t);
  }

  fusionner(autres: Horloges): void {
    for (const [cle, t] of autres.temps) this.lever(cle, t);
  }

  entrees(): IterableIterator<[string, number]> {
    return this.temps.entries();
  }

  get taille(): number {
    return this.temps.size;
  }

  // Stored form: an object from key to milliseconds. Built with
  // Object.fromEntries so that no key, whatever its text, reaches a prototype.
  enJson(): Record<string, number> {
    return Object.fromEntries(this.temps);
  }

  // Reads a stored value; anything that is not a time in the admitted range is
  // left out rather than allowed to raise a clock.
  static depuis(valeur: unknown): Horloges {
    const h = new Horloges();
    if (valeur === null || typeof valeur !== "object" || Array.isArray(valeur)) return h;
    for (const [cle, t] of Object.entries(valeur as Record<string, unknown>)) {
      if (estInstantAdmis(t)) h.lever(cle, t);
    }
    return h;
  }
}
