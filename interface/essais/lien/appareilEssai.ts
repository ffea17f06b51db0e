// A device for named scenarios: its storage, its engine and a clock the test
// sets by hand.

import { DeviceLink } from "../../link/lienAppareil";
import type { OptionsLien } from "../../link/noyau";
import type { Ligne, ValeurJson, WriteOp } from "../../link/operations";
import { isoDe, lireInstant } from "../../link/versions";
import { CATALOGUE_ESSAI } from "./catalogueEssai";
import type { DossierJournal } from "./dossierJournal";
import { nouveauStockage, Panne, PoigneeBase, transportAvecPanne } from "./stockageSimule";

export const T0 = Date.UTC(2026, 0, 5, 8);

export class AppareilEssai {
  readonly stockage = nouveauStockage(CATALOGUE_ESSAI);
  maintenant = T0;
  panne = new Panne();
  lien!: DeviceLink;

  constructor(
    readonly id: string,
    readonly dossier: DossierJournal,
    private readonly options: Partial<OptionsLien> = {},
  ) {
    dossier.inscrire(id);
    this.redemarrer();
  }

  get base(): PoigneeBase {
    return new PoigneeBase(this.stockage, this.panne);
  }

  // A new run of the program over the same storage.
  redemarrer(options: Partial<OptionsLien> = {}): DeviceLink {
    this.panne = new Panne();
    this.lien = new DeviceLink({
      moi: { id: this.id, nom: `Mac ${this.id}` },
      transport: transportAvecPanne(this.dossier, this.id, this.panne),
      base: this.base,
      catalogue: CATALOGUE_ESSAI,
      maintenant: () => this.maintenant,
      ...this.options,
      ...options,
    });
    return this.lien;
  }

  // A write of the local store: version = the later of now and one
  // millisecond after the row's previous version.
  async ecrire(table: string, contenu: Ligne, lien: DeviceLink = this.lien): Promise<Ligne> {
    const id = String(contenu.id);
    const avant = lireInstant(this.stockage.ligne(table, id)?.updated_at) ?? 0;
    const row: Ligne = {
      ...contenu,
      updated_at: isoDe(Math.max(this.maintenant, avant + 1)),
      deleted_at: null,
    };
    const op: WriteOp = { kind: "put", table, row };
    this.stockage.appliquerEnMemoire([op]);
    await lien.noterEcritures([op]);
    return row;
  }

  async supprimer(table: string, id: string, lien: DeviceLink = this.lien): Promise<void> {
    const vu = this.stockage.ligne(table, id)?.updated_at;
    const op: WriteOp =
      typeof vu === "string" ? { kind: "delete", table, id, vu } : { kind: "delete", table, id };
    this.stockage.appliquerEnMemoire([op]);
    await lien.noterEcritures([op]);
  }

  async changerMeta(cle: string, nouveau: ValeurJson, lien: DeviceLink = this.lien): Promise<void> {
    const ancien = this.stockage.lireMeta(cle);
    await this.stockage.setMetaBrut(cle, nouveau);
    await lien.noterMeta(cle, ancien, nouveau);
  }

  ligne(table: string, id: string): Ligne | undefined {
    return this.stockage.ligne(table, id);
  }
}
