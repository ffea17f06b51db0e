// A journal folder shared by simulated devices, in memory. Each device sees
// the others' files arrive on its own schedule, in any order: first absent,
// then listed but still downloading, then present; deletions arrive the same
// way. Every operation ever written is logged for the oracle.

import type { JournalAppareil, TransportJournal } from "../../link/contrats";
import type { Operation } from "../../link/operations";
import { lirePaquet } from "../../link/paquets";

interface Version {
  appareil: string;
  nom: string;
  texte: string;
  numero: number;
}

type Evenement = { genre: "ecrit"; version: Version } | { genre: "supprime"; version: Version };

interface Vue {
  version: Version;
  pret: boolean;
}

export const EN_TELECHARGEMENT = "fichier en cours de téléchargement (ICLOUD_EN_TELECHARGEMENT)";

export interface Crochets {
  // Called before every write or deletion: a simulated crash throws here.
  avantEcriture?: () => void;
  // Called before every read.
  avantLecture?: () => void;
}

export class DossierJournal {
  private readonly reels = new Map<string, Map<string, Version>>();
  private readonly vues = new Map<string, Map<string, Map<string, Vue>>>();
  private readonly enRoute = new Map<string, Evenement[]>();
  private readonly modifs = new Map<string, Map<string, number>>();
  private numero = 0;
  // Every operation ever written, with the device whose folder received it.
  readonly journalDesOps: { appareil: string; op: Operation }[] = [];
  // Probability that a listed, present file still answers "downloading".
  public alea: (() => number) | null = null;
  public probaCourse = 0;

  constructor(public livraisonImmediate = true) {}

  private vue(lecteur: string): Map<string, Map<string, Vue>> {
    let v = this.vues.get(lecteur);
    if (!v) this.vues.set(lecteur, (v = new Map()));
    return v;
  }

  private noterModif(lecteur: string, appareil: string): void {
    let m = this.modifs.get(lecteur);
    if (!m) this.modifs.set(lecteur, (m = new Map()));
    m.set(appareil, (m.get(appareil) ?? 0) + 1);
  }

  private lecteurs(): string[] {
    return [...new Set([...this.vues.keys(), ...this.reels.keys()])];
  }

  inscrire(lecteur: string): void {
    this.vue(lecteur);
    // A newcomer receives what already exists, on the same schedule as news.
    for (const dossier of this.reels.values()) {
      for (const version of dossier.values()) {
        if (version.appareil !== lecteur) this.envoyer(lecteur, { genre: "ecrit", version });
      }
    }
  }

  private envoyer(lecteur: string, evenement: Evenement): void {
    if (this.livraisonImmediate) return this.livrerA(lecteur, evenement, true);
    let file = this.enRoute.get(lecteur);
    if (!file) this.enRoute.set(lecteur, (file = []));
    file.push(evenement);
  }

  private livrerA(lecteur: string, evenement: Evenement, pret: boolean): void {
    const { version } = evenement;
    const vue = this.vue(lecteur);
    let dossier = vue.get(version.appareil);
    if (!dossier) vue.set(version.appareil, (dossier = new Map()));
    if (evenement.genre === "ecrit") {
      // A file deleted before reaching this device never shows up.
      if (this.reels.get(version.appareil)?.get(version.nom) !== version) return;
      dossier.set(version.nom, { version, pret });
    } else if (dossier.get(version.nom)?.version === version) {
      dossier.delete(version.nom);
    }
    this.noterModif(lecteur, version.appareil);
  }

  ecrire(appareil: string, nom: string, texte: string): void {
    let dossier = this.reels.get(appareil);
    if (!dossier) this.reels.set(appareil, (dossier = new Map()));
    const ancienne = dossier.get(nom);
    const version: Version = { appareil, nom, texte, numero: ++this.numero };
    dossier.set(nom, version);
    const lecture = lirePaquet(texte);
    if (lecture.genre === "paquet")
      for (const op of lecture.ops as Operation[]) this.journalDesOps.push({ appareil, op });
    this.livrerA(appareil, { genre: "ecrit", version }, true);
    for (const lecteur of this.lecteurs()) {
      if (lecteur === appareil) continue;
      if (ancienne) this.envoyer(lecteur, { genre: "supprime", version: ancienne });
      this.envoyer(lecteur, { genre: "ecrit", version });
    }
  }

  supprimer(appareil: string, noms: readonly string[]): number {
    const dossier = this.reels.get(appareil);
    let n = 0;
    for (const nom of noms) {
      const version = dossier?.get(nom);
      if (!version) continue;
      dossier?.delete(nom);
      n++;
      this.livrerA(appareil, { genre: "supprime", version }, true);
      for (const lecteur of this.lecteurs()) {
        if (lecteur !== appareil) this.envoyer(lecteur, { genre: "supprime", version });
      }
    }
    return n;
  }

  // Moves `n` events forward, picked at random among every device's queue:
  // an arrival first lists the file as downloading, a second step makes it
  // present.
  livrer(tirage: () => number, n: number): void {
    for (let i = 0; i < n; i++) {
      const candidats: { lecteur: string; index: number }[] = [];
      for (const [lecteur, file] of this.enRoute)
        file.forEach((_, index) => candidats.push({ lecteur, index }));
      const enCours: { lecteur: string; vue: Vue }[] = [];
      for (const [lecteur, vue] of this.vues) {
        for (const dossier of vue.values())
          for (const v of dossier.values()) if (!v.pret) enCours.push({ lecteur, vue: v });
      }
      const total = candidats.length + enCours.length;
      if (total === 0) return;
      const k = Math.floor(tirage() * total);
      if (k < candidats.length) {
        const { lecteur, index } = candidats[k]!;
        const [evenement] = this.enRoute.get(lecteur)!.splice(index, 1);
        this.livrerA(lecteur, evenement!, false);
      } else {
        enCours[k - candidats.length]!.vue.pret = true;
      }
    }
  }

  toutLivrer(): void {
    for (const [lecteur, file] of this.enRoute) {
      for (const evenement of file.splice(0)) this.livrerA(lecteur, evenement, true);
    }
    for (const vue of this.vues.values())
      for (const dossier of vue.values()) for (const v of dossier.values()) v.pret = true;
  }

  noms(appareil: string): string[] {
    return [...(this.reels.get(appareil)?.keys() ?? [])].sort();
  }

  texte(appareil: string, nom: string): string | undefined {
    return this.reels.get(appareil)?.get(nom)?.texte;
  }

  transport(lecteur: string, crochets: Crochets = {}): TransportJournal {
    this.vue(lecteur);
    return {
      lister: async () => {
        crochets.avantLecture?.();
        const vue = this.vue(lecteur);
        const appareils = new Set([...vue.keys(), ...(this.reels.has(lecteur) ? [lecteur] : [])]);
        const journaux: JournalAppareil[] = [];
        for (const appareil of [...appareils].sort()) {
          const fichiers =
            appareil === lecteur
              ? [...(this.reels.get(lecteur)?.keys() ?? [])].map((nom) => ({ nom, pret: true }))
              : [...(vue.get(appareil)?.entries() ?? [])].map(([nom, v]) => ({ nom, pret: v.pret }));
          journaux.push({
            appareil,
            fichiers: fichiers.sort((a, b) => (a.nom < b.nom ? -1 : a.nom > b.nom ? 1 : 0)),
          });
        }
        return journaux;
      },
      lire: async (appareil, nom) => {
        crochets.avantLecture?.();
        if (appareil === lecteur) {
          const v = this.reels.get(appareil)?.get(nom);
          if (!v) throw new Error(`fichier absent : ${nom}`);
          return v.texte;
        }
        const v = this.vue(lecteur).get(appareil)?.get(nom);
        if (!v) throw new Error(`fichier absent : ${nom}`);
        if (!v.pret || (this.alea && this.alea() < this.probaCourse)) throw EN_TELECHARGEMENT;
        return v.version.texte;
      },
      ecrire: async (appareil, nom, texte) => {
        crochets.avantEcriture?.();
        this.ecrire(appareil, nom, texte);
      },
      supprimer: async (appareil, noms) => {
        crochets.avantEcriture?.();
        return this.supprimer(appareil, noms);
      },
      empreinte: async (moi) => {
        const m = this.modifs.get(lecteur) ?? new Map<string, number>();
        return [...m.entries()]
          .filter(([appareil]) => appareil !== moi)
          .map(([appareil, n]) => `${appareil}:${n}`)
          .sort()
          .join("|");
      },
    };
  }
}
