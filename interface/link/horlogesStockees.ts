// The clocks as this engine keeps them: loaded on first need from its own key,
// the main window's and every registered window's, and stored back under its
// own key with the logical clock's high-water mark.

import type { BaseLien } from "./contrats";
import { CLE_HORLOGES, cleHorloges, lireFenetres } from "./fenetres";
import type { HorlogeLogique } from "./horlogeLogique";
import { CLE_HLC, Horloges } from "./horloges";

export class HorlogesDuLien {
  private chargees: Horloges | null = null;
  // Raised before loading (restored buffer); merged in when loading.
  private readonly avantChargement = new Horloges();

  constructor(
    private readonly base: BaseLien,
    private readonly horloge: HorlogeLogique,
    private readonly fenetre?: string,
  ) {}

  get sontChargees(): boolean {
    return this.chargees !== null;
  }

  lever(cle: string, t: number): void {
    (this.chargees ?? this.avantChargement).lever(cle, t);
  }

  async charger(): Promise<Horloges> {
    if (this.chargees) return this.chargees;
    const h = await this.lireToutes(false);
    h.fusionner(this.avantChargement);
    this.chargees = h;
    this.horloge.observer(h.get(CLE_HLC));
    return h;
  }

  // Takes in what other windows stored since loading.
  async rafraichir(): Promise<Horloges> {
    const h = await this.charger();
    const stockees = await this.lireToutes(false);
    h.fusionner(stockees);
    this.horloge.observer(stockees.get(CLE_HLC));
    return h;
  }

  // The clocks stored by every window but this one.
  autres(): Promise<Horloges> {
    return this.lireToutes(true);
  }

  async sauver(fusionnerLesStockees = false): Promise<void> {
    const h = await this.charger();
    if (fusionnerLesStockees)
      h.fusionner(Horloges.depuis(await this.base.getMeta(cleHorloges(this.fenetre))));
    h.lever(CLE_HLC, this.horloge.valeur);
    await this.base.setMetaBrut(cleHorloges(this.fenetre), h.enJson());
  }

  private async lireToutes(saufLaMienne: boolean): Promise<Horloges> {
    const cles = new Set([CLE_HORLOGES, cleHorloges(this.fenetre)]);
    for (const f of await lireFenetres(this.base)) cles.add(cleHorloges(f));
    if (saufLaMienne) cles.delete(cleHorloges(this.fenetre));
    const h = new Horloges();
    for (const cle of cles) h.fusionner(Horloges.depuis(await this.base.getMeta(cle)));
    return h;
  }
}
