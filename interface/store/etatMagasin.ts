// The store's state and the callbacks that follow it.

export type LocalDbState =
  | { status: "loading" }
  | { status: "needs-vault" }
  | { status: "ready"; backend: string }
  | { status: "error"; message: string };

export class EtatMagasin {
  private etat: LocalDbState = { status: "loading" };
  private readonly abonnes = new Set<(etat: LocalDbState) => void>();

  get actuel(): LocalDbState {
    return this.etat;
  }

  changer(etat: LocalDbState): void {
    this.etat = etat;
    for (const abonne of [...this.abonnes]) {
      try {
        abonne(etat);
      } catch (raison) {
        console.warn("[localDB] abonné en échec", raison);
      }
    }
  }

  abonner(rappel: (etat: LocalDbState) => void): () => void {
    this.abonnes.add(rappel);
    return () => void this.abonnes.delete(rappel);
  }
}

// How far the opening's load has come, from 0 to 1 (null outside one), for
// the loading screen.
export class AvanceeChargement {
  private part: number | null = null;
  private readonly abonnes = new Set<() => void>();

  get actuelle(): number | null {
    return this.part;
  }

  changer(part: number | null): void {
    if (part === this.part) return;
    this.part = part;
    for (const abonne of [...this.abonnes]) abonne();
  }

  abonner(rappel: () => void): () => void {
    this.abonnes.add(rappel);
    return () => void this.abonnes.delete(rappel);
  }
}
