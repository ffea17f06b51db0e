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
