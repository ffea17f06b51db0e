// A serial queue: tasks run one after another in the order they were added;
// a failed task does not stop the ones after it.

export class ChaineSerie {
  private queue: Promise<void> = Promise.resolve();
  private ajoutes = 0;

  // Tasks added so far: a task added when this read n is still the last one
  // while it reads n.
  get taches(): number {
    return this.ajoutes;
  }

  // Resolves or rejects with the task's own outcome.
  ajouter<T>(tache: () => Promise<T>): Promise<T> {
    this.ajoutes += 1;
    const resultat = this.queue.then(tache);
    this.queue = resultat.then(
      () => undefined,
      () => undefined,
    );
    return resultat;
  }

  // Resolves once every task added so far has been attempted.
  vider(): Promise<void> {
    return this.queue;
  }

  // Resolves once the queue is idle, tasks added meanwhile included.
  async auRepos(): Promise<void> {
    let vue: Promise<void>;
    do {
      vue = this.queue;
      await vue;
    } while (vue !== this.queue);
  }
}

// One serial queue per key.
export class ChainesParCle {
  private readonly chaines = new Map<string, ChaineSerie>();

  ajouter<T>(cle: string, tache: () => Promise<T>): Promise<T> {
    let chaine = this.chaines.get(cle);
    if (!chaine) {
      chaine = new ChaineSerie();
      this.chaines.set(cle, chaine);
    }
    return chaine.ajouter(tache);
  }

  vider(): Promise<void> {
    return Promise.all([...this.chaines.values()].map((chaine) => chaine.vider())).then(() => undefined);
  }
}
