// The engine's logical clock: ticks that never go back, even when the system
// clock does, and that follow the times seen from other devices.

// How far ahead of this device's own time an observed time may pull the clock.
// A device whose clock runs a few hours fast still orders its changes after
// ours; a packet claiming a time years ahead (or near 2^53, where adding one
// stops changing the number) cannot drag every later tick along with it.
export const AVANCE_ADMISE_MS = 24 * 60 * 60 * 1000;

export class HorlogeLogique {
  private c = 0;

  constructor(private readonly maintenant: () => number) {}

  get valeur(): number {
    return this.c;
  }

  observer(x: number): void {
    if (!Number.isFinite(x)) return;
    const plafond = Math.floor(this.maintenant()) + AVANCE_ADMISE_MS;
    const v = Math.min(x, plafond);
    if (v > this.c) this.c = v;
  }

  tic(): number {
    const maintenant = Math.floor(this.maintenant());
    this.c = Number.isFinite(maintenant) ? Math.max(maintenant, this.c + 1) : this.c + 1;
    return this.c;
  }

  // A tick that also comes after `p`, a time known for one key. When `p` lies
  // beyond what the clock may follow, the stamp still goes past it for that key
  // without moving the clock itself.
  ticApres(p: number): number {
    this.observer(p);
    return Math.max(this.tic(), p + 1);
  }
}
