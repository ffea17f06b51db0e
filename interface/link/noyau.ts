// What every step of one engine shares: its identity and dependencies, its
// logical clock, clocks and buffer, and the few storage moves they all make.
// Only the engine's serial queue calls into it.

import type { BaseLien, CatalogueLien, TransportJournal } from "./contrats";
import { operationAdmise, operationDUneVersionUlterieure } from "./controle";
import { cleTampon, inscrireFenetre } from "./fenetres";
import { cleDOperation } from "./fusion";
import { HorlogeLogique } from "./horlogeLogique";
import { HorlogesDuLien } from "./horlogesStockees";
import type { IdentiteAppareil, Operation, ValeurJson } from "./operations";
import { nomDePaquet, prefixeDeNoms, TAILLE_MAX_PAQUET, textesDePaquets } from "./paquets";
import { Tampon } from "./tampon";
import { isoDe } from "./versions";
import { texteDErreur } from "../hote/texteDErreur";

export const SEUIL_COMPACTION = 150;

export interface OptionsLien {
  moi: IdentiteAppareil;
  transport: TransportJournal;
  base: BaseLien;
  catalogue: CatalogueLien;
  // A secondary window's id: window mode.
  fenetre?: string;
  // False: no presence file.
  presence?: boolean;
  maintenant?: () => number;
  hasard?: () => number;
  seuilCompaction?: number;
  taillePaquet?: number;
}

export function journaliser(domaine: string, raison: unknown): void {
  console.warn(`[sync] ${domaine} : ${texteDErreur(raison)}`);
}

// Operations are JSON-shaped; columns left undefined vanish when stored.
export function enValeurJson(ops: readonly Operation[]): ValeurJson {
  return ops as unknown as ValeurJson;
}

export class NoyauLien {
  readonly moi: IdentiteAppareil;
  readonly transport: TransportJournal;
  readonly base: BaseLien;
  readonly catalogue: CatalogueLien;
  readonly fenetre: string | undefined;
  readonly presence: boolean;
  readonly maintenant: () => number;
  readonly hasard: () => number;
  readonly seuilCompaction: number;
  readonly taillePaquet: number;
  readonly horloge: HorlogeLogique;
  readonly horloges: HorlogesDuLien;
  readonly tampon = new Tampon();
  private restauree = false;

  constructor(options: OptionsLien) {
    this.moi = options.moi;
    this.transport = options.transport;
    this.base = options.base;
    this.catalogue = options.catalogue;
    this.fenetre = options.fenetre || undefined;
    this.presence = options.presence ?? true;
    this.maintenant = options.maintenant ?? Date.now;
    this.hasard = options.hasard ?? Math.random;
    this.seuilCompaction = options.seuilCompaction ?? SEUIL_COMPACTION;
    this.taillePaquet = options.taillePaquet ?? TAILLE_MAX_PAQUET;
    this.horloge = new HorlogeLogique(this.maintenant);
    this.horloges = new HorlogesDuLien(this.base, this.horloge, this.fenetre);
  }

  get estFenetreSecondaire(): boolean {
    return this.fenetre !== undefined;
  }

  // Checked operations of a stored or received list, and how many were not:
  // malformed ones, and well-formed ones naming what only a later version
  // of the program knows.
  admettre(brutes: unknown): { ops: Operation[]; invalides: number; inconnues: number } {
    const ops: Operation[] = [];
    let invalides = 0;
    let inconnues = 0;
    for (const brute of Array.isArray(brutes) ? brutes : []) {
      const op = operationAdmise(brute, this.catalogue);
      if (op) ops.push(op);
      else if (operationDUneVersionUlterieure(brute, this.catalogue)) inconnues++;
      else invalides++;
    }
    return { ops, invalides, inconnues };
  }

  // Takes a buffer of operations stored by some engine: their times are
  // observed and the deletions and meta changes enter the clocks.
  adopter(ops: readonly Operation[]): void {
    for (const op of ops) {
      this.horloge.observer(op.at);
      if (op.t !== "put") this.horloges.lever(cleDOperation(op), op.at);
    }
  }

  // Puts the stored buffer in front of what was recorded meanwhile. Until it
  // succeeds the buffer key is never written, so a failed read cannot wipe it.
  async restaurer(): Promise<void> {
    if (this.restauree) return;
    const { ops } = this.admettre(await this.base.getMeta(cleTampon(this.fenetre)));
    this.adopter(ops);
    this.tampon.mettreDevant(ops);
    this.restauree = true;
  }

  // One persistence pass; failures leave the buffer in memory for the next.
  // True when the buffer was stored.
  async persister(): Promise<boolean> {
    try {
      await this.persisterOuEchouer();
      return true;
    } catch (raison) {
      journaliser("tampon", raison);
      return false;
    }
  }

  async persisterOuEchouer(): Promise<void> {
    await this.restaurer();
    if (this.tampon.aDesMarques) {
      const autres = await this.horloges.autres();
      const miennes = await this.horloges.charger();
      await this.base.pret?.();
      const reecritures = this.tampon.reestampiller({
        borneAutres: (cle) => autres.get(cle),
        horlogeLocale: (cle) => miennes.get(cle),
        horloge: this.horloge,
        horloges: miennes,
        ligne: (table, id) => this.base.ligne(table, id),
      });
      if (reecritures.length > 0) await this.base.appliquer(reecritures);
    }
    const ops = this.tampon.contenu();
    // A window registers before storing its buffer: a buffer stored under an
    // unregistered window's key would never be taken over after a stop.
    if (this.fenetre && ops.length > 0) await inscrireFenetre(this.base, this.fenetre);
    await this.base.setMetaBrut(cleTampon(this.fenetre), ops.length > 0 ? enValeurJson(ops) : null);
    if (this.horloges.sontChargees) await this.horloges.sauver();
    if (this.fenetre) await inscrireFenetre(this.base, this.fenetre);
  }

  async ecrirePaquets(ops: readonly Operation[]): Promise<void> {
    if (ops.length === 0) return;
    const instant = this.maintenant();
    const textes = textesDePaquets(
      ops,
      { appareil: this.moi.id, nom: this.moi.nom, ecrit: isoDe(instant) },
      this.taillePaquet,
    );
    const prefixe = prefixeDeNoms(instant, this.hasard);
    for (const [index, texte] of textes.entries()) {
      await this.transport.ecrire(this.moi.id, nomDePaquet(prefixe, index), texte);
    }
  }
}
