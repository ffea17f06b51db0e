// The write-out rhythm: half a second after the last recorded change, so a
// burst of writes leaves as one packet, and at once when asked (a window that
// hides).

export const DELAI_ENVOI_MS = 500;

export class EnvoiDiffere {
  private minuteur: ReturnType<typeof setTimeout> | null = null;

  constructor(
    private readonly vider: () => Promise<number>,
    // A failed write-out leaves the operations buffered for the next one.
    private readonly surEchec: (raison: unknown) => void,
    private readonly delai: number = DELAI_ENVOI_MS,
  ) {}

  signaler(): void {
    this.annuler();
    this.minuteur = setTimeout(() => {
      this.minuteur = null;
      void this.envoyer();
    }, this.delai);
  }

  async envoyer(): Promise<number> {
    this.annuler();
    try {
      return await this.vider();
    } catch (raison) {
      this.surEchec(raison);
      return 0;
    }
  }

  annuler(): void {
    if (this.minuteur !== null) clearTimeout(this.minuteur);
    this.minuteur = null;
  }
}
