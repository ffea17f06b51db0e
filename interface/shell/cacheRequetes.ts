// The screens' keyed query cache: the last data of a key is shown at once
// while it is fetched again; identical requests within 2 s share one fetch;
// a change of the store marks everything stale. Its content survives a
// restart in the object database "vantrel-swr".

export type EtatRequete<T> = {
  data: T | undefined;
  erreur: unknown;
  enCours: boolean;
};

interface Entree {
  data?: unknown;
  erreur?: unknown;
  enCours?: Promise<unknown>;
  debut?: number;
  perimee: boolean;
}

const FENETRE_FUSION_MS = 2000;

export class CacheRequetes {
  private readonly entrees = new Map<string, Entree>();
  private readonly abonnes = new Map<string, Set<() => void>>();
  private readonly observateurs = new Set<() => void>();
  private readonly instantanes = new Map<string, EtatRequete<unknown>>();

  constructor(private readonly maintenant: () => number = () => Date.now()) {}

  lire<T>(cle: string): EtatRequete<T> {
    const entree = this.entrees.get(cle);
    const precedent = this.instantanes.get(cle);
    const data = entree?.data;
    const erreur = entree?.erreur;
    const enCours = entree?.enCours !== undefined;
    if (
      precedent &&
      precedent.data === data &&
      precedent.erreur === erreur &&
      precedent.enCours === enCours
    ) {
      return precedent as EtatRequete<T>;
    }
    const etat = { data, erreur, enCours };
    this.instantanes.set(cle, etat);
    return etat as EtatRequete<T>;
  }

  // Starts a fetch unless one of the same key began less than 2 s ago and
  // nothing made the entry stale since.
  demander<T>(cle: string, charger: () => Promise<T>): Promise<T> {
    const entree = this.entrees.get(cle) ?? { perimee: true };
    this.entrees.set(cle, entree);
    if (entree.enCours) return entree.enCours as Promise<T>;
    const recent = entree.debut !== undefined && this.maintenant() - entree.debut < FENETRE_FUSION_MS;
    if (recent && !entree.perimee) return Promise.resolve(entree.data as T);
    entree.debut = this.maintenant();
    entree.perimee = false;
    const promesse = charger().then(
      (data) => {
        if (entree.enCours === promesse) {
          entree.enCours = undefined;
          entree.data = data;
          entree.erreur = undefined;
          this.signaler(cle, true);
        }
        return data;
      },
      (erreur: unknown) => {
        if (entree.enCours === promesse) {
          entree.enCours = undefined;
          entree.erreur = erreur;
          this.signaler(cle, false);
        }
        throw erreur;
      },
    );
    entree.enCours = promesse;
    this.signaler(cle, false);
    return promesse;
  }

  abonner(cle: string, rappel: () => void): () => void {
    let ensemble = this.abonnes.get(cle);
    if (!ensemble) this.abonnes.set(cle, (ensemble = new Set()));
    ensemble.add(rappel);
    return () => void ensemble.delete(rappel);
  }

  // Data a screen already knows (a node it just removed), shown at once and
  // kept until the next fetch; a fetch under way began before the change, so
  // its answer is dropped.
  ecrire<T>(cle: string, data: T): void {
    const entree = this.entrees.get(cle) ?? { perimee: true };
    this.entrees.set(cle, entree);
    entree.enCours = undefined;
    entree.data = data;
    entree.erreur = undefined;
    this.signaler(cle, true);
  }

  // One entry stale: the screens showing it fetch it again.
  perimer(cle: string): void {
    const entree = this.entrees.get(cle);
    if (entree) entree.perimee = true;
    for (const rappel of [...(this.abonnes.get(cle) ?? [])]) rappel();
  }

  // Every entry stale; the screens showing one fetch it again.
  toutPerimer(): void {
    for (const entree of this.entrees.values()) entree.perimee = true;
    for (const ensemble of this.abonnes.values()) for (const rappel of [...ensemble]) rappel();
  }

  estPerimee(cle: string): boolean {
    return this.entrees.get(cle)?.perimee ?? true;
  }

  // Told whenever stored data changed (the persistence listens).
  observer(rappel: () => void): () => void {
    this.observateurs.add(rappel);
    return () => void this.observateurs.delete(rappel);
  }

  contenu(): [string, { data: unknown }][] {
    const paires: [string, { data: unknown }][] = [];
    for (const [cle, entree] of this.entrees) if ("data" in entree) paires.push([cle, { data: entree.data }]);
    return paires;
  }

  // Restored entries are shown at once and fetched again on first use.
  restaurer(paires: readonly [string, { data: unknown }][]): void {
    for (const [cle, { data }] of paires) {
      if (!this.entrees.has(cle)) this.entrees.set(cle, { data, perimee: true });
    }
  }

  private signaler(cle: string, donneesChangees: boolean): void {
    for (const rappel of [...(this.abonnes.get(cle) ?? [])]) rappel();
    if (donneesChangees) for (const rappel of [...this.observateurs]) rappel();
  }
}

export const cacheRequetes = new CacheRequetes();
