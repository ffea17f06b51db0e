// One device of an end-to-end test: a real host in its loopback shell (its
// own home and device database), the store over it, and a DeviceLink over the
// host's journal, wired as the iCloud life cycle wires them.
//
// The host façade holds its connection at module level, so one module graph
// reaches one host. A test that needs two devices imports this file once per
// device with a fresh module registry (`vi.resetModules()` then `import()`):
// each device then has its own façade, store and engine, as two programs
// would.

import { demarrerHote, type HoteEssai } from "../hoteEssai";
import { openVault, type VaultInfo } from "../../hote/commandesHote";
import { creerBackendSqlite } from "../../store/backendSqlite";
import { creerMagasin, type Magasin } from "../../store/moteur";
import { baseDuMagasin, catalogueDuMagasin, observateursDuLien } from "../../link/baseMagasin";
import { DeviceLink } from "../../link/lienAppareil";
import { transportDuCoffre } from "../../link/transportHote";

export interface AppareilHote {
  id: string;
  hote: HoteEssai;
  coffre: VaultInfo;
  magasin: Magasin;
  lien: DeviceLink;
  // The engine starts after the rows already in the database: they travel
  // only with the snapshot.
  relier(): void;
  arreter(): Promise<void>;
}

export async function demarrerAppareil(
  id: string,
  racine: string,
  environnement: Record<string, string>,
): Promise<AppareilHote> {
  const hote = await demarrerHote(environnement);
  const coffre = await openVault(racine);
  const magasin = creerMagasin();
  await magasin.charger(creerBackendSqlite());
  const lien = new DeviceLink({
    moi: { id, nom: `Appareil ${id}` },
    transport: transportDuCoffre(),
    base: baseDuMagasin(magasin),
    catalogue: catalogueDuMagasin(),
  });
  return {
    id,
    hote,
    coffre,
    magasin,
    lien,
    relier() {
      const observateurs = observateursDuLien(lien);
      magasin.observerLesEcritures(observateurs.ecritures);
      magasin.observerLaMeta(observateurs.cles, observateurs.meta);
    },
    async arreter() {
      magasin.observerLesEcritures(null);
      magasin.observerLaMeta([], null);
      await magasin.flushLocalWrites();
      await hote.arreter();
    },
  };
}
