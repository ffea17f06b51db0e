// The device link engine: records this device's changes, writes them to its
// journal, merges the other devices' journals and keeps its own compact.
// Every step that touches storage or the journal runs on one serial queue, in
// call order, so a pull never interleaves with a write-out.

import { compacter } from "./compaction";
import { noterEcritures, noterMeta } from "./enregistrement";
import { vider } from "./envoi";
import { publierInstantane } from "./instantane";
import { journaliser, NoyauLien, type OptionsLien } from "./noyau";
import type { ValeurJson, WriteOp } from "./operations";
import { reprendreLesAutresFenetres } from "./repriseFenetres";
import { SerialQueue } from "./serialQueue";
import { Tirage, type BilanTirage } from "./tirage";

export type { OptionsLien } from "./noyau";
export type { BilanTirage } from "./tirage";

export class DeviceLink {
  private readonly noyau: NoyauLien;
  private readonly file = new SerialQueue();
  private readonly tirage: Tirage;
  private persistanceEnAttente: Promise<boolean> | null = null;

  constructor(options: OptionsLien) {
    this.noyau = new NoyauLien(options);
    this.tirage = new Tirage(this.noyau);
    // Restoring comes first on the queue: whatever is recorded afterwards goes
    // behind the stored buffer.
    void this.file.run(() => this.noyau.restaurer()).catch(() => undefined);
  }

  get moi() {
    return this.noyau.moi;
  }

  get fenetre(): string | undefined {
    return this.noyau.fenetre;
  }

  // Resolves once the buffer holding these writes has been stored (or the
  // attempt failed and the writes wait in memory for the next one).
  async noterEcritures(ecritures: readonly WriteOp[]): Promise<void> {
    if (ecritures.length === 0) return;
    await this.file.run(() => noterEcritures(this.noyau, ecritures));
    await this.persister();
  }

  // The same, failing when the buffer holding them could not be stored: the
  // store keeps, beside the rows, what it must hand over again after a stop
  // until this resolves.
  async noterEcrituresStockees(ecritures: readonly WriteOp[]): Promise<void> {
    if (ecritures.length === 0) return;
    await this.file.run(() => noterEcritures(this.noyau, ecritures));
    if (!(await this.persister())) throw new Error("tampon du lien non stocké");
  }

  async noterMeta(
    cle: string,
    ancien: ValeurJson | undefined,
    nouveau: ValeurJson | undefined,
  ): Promise<void> {
    const notees = await this.file.run(() => noterMeta(this.noyau, cle, ancien, nouveau));
    if (notees > 0) await this.persister();
  }

  reprendreLesAutresFenetres(): Promise<number> {
    return this.file.run(() => reprendreLesAutresFenetres(this.noyau));
  }

  vider(): Promise<number> {
    return this.file.run(() => vider(this.noyau));
  }

  tirer(): Promise<BilanTirage> {
    return this.file.run(() => this.tirage.tirer());
  }

  publierInstantane(): Promise<number> {
    return this.file.run(() => publierInstantane(this.noyau));
  }

  // Failures leave the old files in place.
  compacter(): Promise<number> {
    return this.file.run(async () => {
      try {
        return await compacter(this.noyau);
      } catch (raison) {
        journaliser("compactage", raison);
        return 0;
      }
    });
  }

  // Coalesced: a request made while a pass waits its turn joins that pass; one
  // made while a pass runs queues exactly one more.
  private persister(): Promise<boolean> {
    if (this.persistanceEnAttente) return this.persistanceEnAttente;
    const passe = this.file.run(async () => {
      this.persistanceEnAttente = null;
      return this.noyau.persister();
    });
    this.persistanceEnAttente = passe;
    return passe;
  }
}
