// One review session over the store: the state of seance.ts plus the store
// calls each gesture makes, the batches and the end-of-session reports. The
// screen subscribes to it; tests drive it without a screen.

import type { Portee } from "../cartesIndex";
import type { ProchaineEcheance } from "../prochaineEcheance";
import { LIMITE_MAX, type QueueOptions } from "../queue/build";
import type { RapportPlafonds } from "../queue/caps";
import type { QueueItem } from "../queue/items";
import type { ReviewResult, UndoRecord } from "../rating";
import type { Grade } from "../scheduler";
import type { Tranche } from "../tranches";
import { deckDuRapport, estPartiels, optionsDuLot, type PorteeSeance } from "./portee";
import { apresLImage } from "./apresLImage";
import { marquer } from "./marques";
import * as S from "./seance";

export interface ComptesTranches {
  parTranche: Record<Tranche, number>;
  parTrancheDues: Record<Tranche, number>;
}

export interface DependancesSeance {
  applyAllDeadlines(now?: number): Promise<unknown>;
  buildStudyQueue(options: QueueOptions): Promise<QueueItem[]>;
  comptesParTranche(portee: Portee): ComptesTranches;
  reviewCardLocal(cardId: string, rating: Grade, durationMs: number): Promise<ReviewResult | null>;
  undoReviewLocal(undo: UndoRecord): Promise<void>;
  suspendCardLocal(cardId: string, suspendue: boolean): Promise<boolean>;
  buryNoteForToday(noteId: string): Promise<void>;
  unburyNote(noteId: string): Promise<void>;
  deleteNote(noteId: string): Promise<unknown>;
  // The note's live cards in the store.
  cartesVivantesDeLaNote(noteId: string): string[];
  nextDueLocal(deckId: string | null): ProchaineEcheance;
  plafondsDuJour(deckId: string | null): RapportPlafonds;
  maintenant(): number;
}

export interface FinDeSeance {
  prochaine: ProchaineEcheance;
  plafonds: RapportPlafonds;
}

export interface EtatSeance {
  seance: S.Seance;
  comptes: ComptesTranches | null;
  // Deck and all-decks sessions, once past the last card; null meanwhile.
  fin: FinDeSeance | null;
}

export class SeanceDeRevision {
  private etatCourant: EtatSeance;
  private readonly abonnes = new Set<() => void>();
  // Bumped at every opening and every fresh fetch: answers of an older one
  // are dropped.
  private ouverture = 0;
  private lotFrais = 0;
  private lotEnCours = false;
  private readonly enVol = new Set<Promise<unknown>>();
  private finDemandee = false;
  private recompteEnAttente = false;

  constructor(
    readonly portee: PorteeSeance,
    readonly tranches: ReadonlySet<Tranche> | null,
    private readonly d: DependancesSeance,
  ) {
    this.etatCourant = { seance: S.nouvelleSeance(d.maintenant()), comptes: null, fin: null };
  }

  etat = (): EtatSeance => this.etatCourant;

  abonner = (rappel: () => void): (() => void) => {
    this.abonnes.add(rappel);
    return () => this.abonnes.delete(rappel);
  };

  get seance(): S.Seance {
    return this.etatCourant.seance;
  }

  private publier(partiel: Partial<EtatSeance>): void {
    this.etatCourant = { ...this.etatCourant, ...partiel };
    for (const rappel of this.abonnes) rappel();
  }

  private maj(seance: S.Seance): void {
    const terminee = S.estTerminee(seance);
    this.publier({ seance, ...(terminee ? {} : { fin: null }) });
    if (!terminee) this.finDemandee = false;
    if (S.fautIlUnAutreLot(seance, this.lotEnCours)) this.lotPlusTard();
    if (terminee) this.demanderLaFin();
  }

  private suivre<T>(travail: Promise<T>): Promise<T> {
    this.enVol.add(travail);
    const retirer = () => this.enVol.delete(travail);
    travail.then(retirer, retirer);
    return travail;
  }

  // Every store call started so far has answered.
  async calme(): Promise<void> {
    while (this.enVol.size > 0 || this.lotEnCours) {
      await Promise.allSettled([...this.enVol]);
      if (this.lotEnCours) await new Promise((r) => setTimeout(r, 0));
    }
  }

  private get porteeDesComptes(): Portee {
    if (this.portee.genre === "deck") return { deckId: this.portee.deckId };
    if (this.portee.genre === "partiels") return { deckIds: this.portee.deckIds };
    return {};
  }

  // Counting every card of the scope takes a while on a large vault: after
  // the frame, and once for gestures that come together.
  private recompteAttendu(): void {
    if (this.recompteEnAttente) return;
    this.recompteEnAttente = true;
    const ouverture = this.ouverture;
    apresLImage(() => {
      this.recompteEnAttente = false;
      if (ouverture === this.ouverture) this.recompterTranches();
    });
  }

  recompterTranches(): void {
    try {
      this.publier({ comptes: this.d.comptesParTranche(this.porteeDesComptes) });
    } catch (raison) {
      console.warn("[revision] comptes par tranche", raison);
    }
  }

  async ouvrir(): Promise<void> {
    marquer("revision:ouverture");
    const ouverture = ++this.ouverture;
    this.lotEnCours = false;
    this.finDemandee = false;
    this.etatCourant = {
      seance: S.nouvelleSeance(this.d.maintenant()),
      comptes: this.etatCourant.comptes,
      fin: null,
    };
    this.publier({});
    try {
      await this.suivre(this.d.applyAllDeadlines(this.d.maintenant()));
    } catch (raison) {
      console.warn("[revision] échéances des decks", raison);
    }
    if (ouverture !== this.ouverture) return;
    this.recompteAttendu();
    await this.chercherLot(true);
  }

  // A further batch, once the current card is drawn; none is asked twice.
  private lotPlusTard(): void {
    if (this.lotEnCours) return;
    this.lotEnCours = true;
    const lotFrais = this.lotFrais;
    const ouverture = this.ouverture;
    apresLImage(() => {
      if (ouverture !== this.ouverture || lotFrais !== this.lotFrais) return;
      this.lotEnCours = false;
      void this.chercherLot(false);
    });
  }

  private async chercherLot(frais: boolean): Promise<void> {
    if (this.lotEnCours && !frais) return;
    const ouverture = this.ouverture;
    const lotFrais = frais ? ++this.lotFrais : this.lotFrais;
    this.lotEnCours = true;
    let lot: QueueItem[] = [];
    try {
      const s = this.seance;
      const options = optionsDuLot(this.portee, this.tranches, {
        cram: s.cram,
        sansEnterrement: s.sansEnterrement,
      });
      lot = await this.d.buildStudyQueue(options);
      // A full batch made only of cards this session already showed (many
      // "Encore" cards due again come first) would end the session while
      // other cards wait: ask once more, as wide as the queue goes.
      const plein = options.limit !== undefined && lot.length >= options.limit;
      if (plein && !s.cram && !estPartiels(this.portee) && lot.every((item) => s.dejaVues.has(item.cardId))) {
        lot = await this.d.buildStudyQueue({ ...options, limit: LIMITE_MAX });
      }
    } catch (raison) {
      console.warn("[revision] file d'étude", raison);
    }
    if (ouverture !== this.ouverture || lotFrais !== this.lotFrais) return;
    this.lotEnCours = false;
    this.maj(
      S.recevoirLot(this.seance, lot, frais, { partiels: estPartiels(this.portee) }, this.d.maintenant()),
    );
  }

  private demanderLaFin(): void {
    if (this.finDemandee || estPartiels(this.portee)) return;
    this.finDemandee = true;
    const ouverture = this.ouverture;
    // The reports read the store once the last ratings are in it.
    void Promise.allSettled([...this.enVol]).then(() => {
      if (ouverture !== this.ouverture || !S.estTerminee(this.seance) || !this.finDemandee) return;
      const deck = deckDuRapport(this.portee);
      try {
        this.publier({
          fin: { prochaine: this.d.nextDueLocal(deck), plafonds: this.d.plafondsDuJour(deck) },
        });
      } catch (raison) {
        console.warn("[revision] fin de séance", raison);
      }
    });
  }

  reveler(): void {
    this.maj(S.reveler(this.seance));
  }

  saisir(texte: string): void {
    this.maj(S.saisir(this.seance, texte));
  }

  basculerContexte(index: number): void {
    this.maj(S.basculerContexte(this.seance, index));
  }

  basculerTousLesContextes(combien: number): void {
    this.maj(S.basculerTousLesContextes(this.seance, combien));
  }

  noter(note: Grade): void {
    const avant = this.seance;
    const item = S.carteCourante(avant);
    if (!item) return;
    const maintenant = this.d.maintenant();
    const ouverture = this.ouverture;
    const rating = this.suivre(this.d.reviewCardLocal(item.cardId, note, maintenant - avant.carteMontreeA));
    this.maj(S.apresNote(avant, maintenant));
    rating.then(
      (resultat) => {
        if (ouverture !== this.ouverture) return;
        if (resultat) {
          this.maj(
            S.noteEnregistree(this.seance, avant.position, item.noteId, resultat.undo, resultat.misDeCote),
          );
        }
        this.recompteAttendu();
        // Cards newly due and not yet seen join an exhausted session; an
        // exam mix keeps the size it was asked for.
        if (this.seance.epuisee && !estPartiels(this.portee)) this.lotPlusTard();
      },
      (raison: unknown) => console.warn("[revision] note non enregistrée", raison),
    );
  }

  mettreDeCote(): void {
    const item = S.carteCourante(this.seance);
    if (!item) return;
    this.suivre(this.d.suspendCardLocal(item.cardId, true)).catch(() => undefined);
    this.maj(S.mettreDeCote(this.seance, this.d.maintenant()));
  }

  enterrer(): void {
    const item = S.carteCourante(this.seance);
    if (!item) return;
    this.suivre(this.d.buryNoteForToday(item.noteId)).catch(() => undefined);
    this.maj(S.enterrer(this.seance, this.d.maintenant()));
  }

  // How many cards the delete question speaks of: the note's live cards.
  cartesASupprimer(noteId: string): number {
    return this.d.cartesVivantesDeLaNote(noteId).length;
  }

  async supprimer(noteId: string): Promise<void> {
    const cartes = this.d.cartesVivantesDeLaNote(noteId);
    const ouverture = this.ouverture;
    this.maj(S.supprimerLaNote(this.seance, noteId, cartes, this.d.maintenant()));
    this.recompteAttendu();
    try {
      await this.suivre(this.d.deleteNote(noteId));
    } catch (raison) {
      console.warn("[revision] suppression", raison);
      if (ouverture === this.ouverture) this.maj(S.suppressionEchouee(this.seance));
    }
    if (ouverture === this.ouverture) this.recompteAttendu();
  }

  // Waits for the ratings still on their way, so the last one is the one
  // taken back.
  async annuler(): Promise<void> {
    await Promise.allSettled([...this.enVol]);
    const repris = S.annuler(this.seance, this.d.maintenant());
    if (!repris) return;
    this.maj(repris.seance);
    const { entree } = repris;
    let travail: Promise<unknown>;
    if (entree.kind === "review") travail = this.d.undoReviewLocal(entree.undo);
    else if (entree.kind === "suspend") travail = this.d.suspendCardLocal(entree.item.cardId, false);
    else travail = this.d.unburyNote(entree.noteId);
    await this.suivre(travail).catch(() => undefined);
    if (entree.kind === "review") this.recompteAttendu();
  }

  // "Réviser à nouveau" / "Remélanger".
  async reviserANouveau(): Promise<void> {
    this.publier({ seance: S.reviserANouveau(this.seance) });
    await this.chercherLot(true);
  }

  // "Les réviser quand même".
  async lesReviserQuandMeme(): Promise<void> {
    this.publier({ seance: S.sansEnterrement(this.seance) });
    await this.chercherLot(true);
  }

  // Answers still on their way change nothing once the screen has left.
  fermer(): void {
    this.ouverture++;
  }
}
