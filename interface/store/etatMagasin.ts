// The store's state and the callbacks that follow it.

export type LocalDbState =
  | { status: "loading" }
  | { status: "needs-vault" }
  // A page of the loopback shell without a token the host takes.
  | { status: "sans-jeton" }
  | { status: "ready"; backend: string }
  | { status: "error"; message: string };

// A value and the callbacks that follow its changes.
class ValeurSuivie<T> {
  private readonly abonnes = new Set<(valeur: T) => void>();

  constructor(private valeur: T) {}

  get actuel(): T {
    return this.valeur;
  }

  changer(valeur: T): void {
    this.valeur = valeur;
    for (const abonne of [...this.abonnes]) {
      try {
        abonne(valeur);
      } catch (raison) {
        console.warn("[localDB] abonné en échec", raison);
      }
    }
  }

  abonner(rappel: (valeur: T) => void): () => void {
    this.abonnes.add(rappel);
    return () => void this.abonnes.delete(rappel);
  }
}

// The store's state.
export class EtatMagasin extends ValeurSuivie<LocalDbState> {
  constructor() {
    super({ status: "loading" });
  }
}

// How far the opening's load has come, from 0 to 1 (null outside one), for
// the loading screen.
export class AvanceeChargement extends ValeurSuivie<number | null> {
  constructor() {
    super(null);
  }
}
