// The read-only preview: what another device's journals already hold, rebuilt
// in memory before this device links up, without writing anything anywhere.

import { BaseEnMemoire } from "./baseEnMemoire";
import type { CatalogueLien, TransportJournal } from "./contrats";
import { DeviceLink } from "./lienAppareil";
import type { IdentiteAppareil } from "./operations";
import type { BilanTirage } from "./tirage";
import { aTraduire } from "../src/lib/i18n/traduire";

export const IDENTITE_APERCU: IdentiteAppareil = { id: "apercu-liaison", nom: aTraduire("aperçu") };
export const REFUS_APERCU = aTraduire("l'aperçu n'écrit rien dans iCloud");

export type SourceApercu = Pick<TransportJournal, "lister" | "lire">;

export function transportDApercu(source: SourceApercu): TransportJournal {
  return {
    lister: () => source.lister(),
    lire: (appareil, nom) => source.lire(appareil, nom),
    ecrire: () => Promise.reject(new Error(REFUS_APERCU)),
    supprimer: () => Promise.reject(new Error(REFUS_APERCU)),
    // Computed from the listing: the preview has no folder dates to read.
    empreinte: async (moi) =>
      (await source.lister())
        .filter((j) => j.appareil !== moi)
        .map((j) => `${j.appareil}:${j.fichiers.map((f) => `${f.nom}${f.pret ? "" : "?"}`).join(",")}`)
        .sort()
        .join("|"),
  };
}

export interface Apercu {
  bilan: BilanTirage;
  base: BaseEnMemoire;
}

export async function apercevoir(
  source: SourceApercu,
  catalogue: CatalogueLien,
  maintenant?: () => number,
): Promise<Apercu> {
  const base = new BaseEnMemoire(catalogue);
  const lien = new DeviceLink({
    moi: IDENTITE_APERCU,
    transport: transportDApercu(source),
    base,
    catalogue,
    presence: false,
    ...(maintenant ? { maintenant } : {}),
  });
  const bilan = await lien.tirer();
  return { bilan, base };
}
