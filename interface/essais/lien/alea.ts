// A small seeded generator (mulberry32): the same seed always draws the same
// run, so a failing case can be replayed from its seed alone.

export class Alea {
  private etat: number;

  constructor(readonly graine: number) {
    this.etat = graine >>> 0;
  }

  suivant(): number {
    this.etat = (this.etat + 0x6d2b79f5) >>> 0;
    let t = this.etat;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  }

  entier(n: number): number {
    return Math.floor(this.suivant() * n);
  }

  entre(min: number, max: number): number {
    return min + this.entier(max - min + 1);
  }

  piece(p = 0.5): boolean {
    return this.suivant() < p;
  }

  choisir<T>(liste: readonly T[]): T {
    if (liste.length === 0) throw new Error("choix dans une liste vide");
    return liste[this.entier(liste.length)] as T;
  }
}
