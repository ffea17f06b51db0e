// Opening the store: which vault, which back-end, then everything loaded.

import { findExistingVault, isDesktop, openVault, type VaultInfo } from "../hote/commandesHote";
import { JETON_REFUSE } from "../hote/invoke";
import { setVaultRoot, vaultRoot } from "../hote/reglagesLocaux";
import { texteErreur, type StoreBackend } from "./backend";
import { creerBackendIdb } from "./backendIdb";
import { creerBackendMemoire } from "./backendMemoire";
import { creerBackendSqlite } from "./backendSqlite";
import type { LocalDbState } from "./etatMagasin";
import type { Magasin } from "./moteur";

// The iCloud life cycle starts once the store is ready on the desktop; the
// device link plugs it in here.
let demarrageICloud: (() => Promise<void>) | null = null;

export function definirDemarrageICloud(demarrer: (() => Promise<void>) | null): void {
  demarrageICloud = demarrer;
}

async function ouvrirLeCoffre(racine: string): Promise<VaultInfo> {
  try {
    return await openVault(racine);
  } catch (premiereEchec) {
    let autre: string | null = null;
    try {
      autre = await findExistingVault(racine);
    } catch {
      autre = null;
    }
    if (autre && autre !== racine) return openVault(autre);
    throw premiereEchec;
  }
}

// null: no vault remembered and none found. `coffre` is the opened root.
async function backendDuCoffre(): Promise<{ backend: StoreBackend; coffre: string } | null> {
  let racine = vaultRoot();
  if (!racine) {
    racine = await findExistingVault();
    if (racine) setVaultRoot(racine);
  }
  if (!racine) return null;
  const info = await ouvrirLeCoffre(racine);
  if (info.root !== vaultRoot()) setVaultRoot(info.root);
  return { backend: creerBackendSqlite(), coffre: info.root };
}

// The load as the page lives it (the benchmarks read these marks).
function marquer(nom: "magasin:chargement" | "magasin:pret"): void {
  if (typeof performance === "undefined" || typeof performance.mark !== "function") return;
  performance.clearMarks(nom);
  performance.mark(nom);
}

function finir(magasin: Magasin, etat: LocalDbState): LocalDbState {
  magasin.etat.changer(etat);
  return etat;
}

// Every back-end of the desktop writes to whichever vault the host has open:
// the writes queued for the previous vault reach it before another is
// opened. A local write made while the store loads waits for the load: it
// goes to the same vault reopened, and is dropped with the tables of a vault
// left for another. Remote changes coming meanwhile wait for the end of the
// opening (see moteur.ts).
//
// The window listens to the others before it reads its tables: another
// window tells of a write before the write reaches the database, so a row
// told before the table was read may be missing from what was read, and the
// store makes it again over the loaded rows (see moteur.ts). Listening only
// once the tables are in would lose those rows until their next change.
async function ecouterLesAutresFenetres(magasin: Magasin): Promise<void> {
  magasin.brancherPont();
  await magasin.pontPret();
}

export function ouvrirMagasin(magasin: Magasin): Promise<LocalDbState> {
  return magasin.pendantUneOuverture(() => ouvrir(magasin));
}

async function ouvrir(magasin: Magasin): Promise<LocalDbState> {
  magasin.etat.changer({ status: "loading" });
  await magasin.quitterBackend();
  if (isDesktop()) {
    try {
      const ouvert = await backendDuCoffre();
      if (!ouvert) {
        magasin.abandonnerBackend();
        return finir(magasin, { status: "needs-vault" });
      }
      await ecouterLesAutresFenetres(magasin);
      marquer("magasin:chargement");
      await magasin.charger(ouvert.backend, ouvert.coffre);
      marquer("magasin:pret");
    } catch (raison) {
      magasin.abandonnerBackend();
      // Not a failure of the vault: the page is not the one the program opened.
      if (raison === JETON_REFUSE) return finir(magasin, { status: "sans-jeton" });
      return finir(magasin, { status: "error", message: texteErreur(raison) });
    }
    const demarrer = demarrageICloud;
    if (demarrer) void demarrer().catch((raison) => console.error("[iCloud]", raison));
    return finir(magasin, { status: "ready", backend: "sqlite" });
  }
  try {
    const backend = creerBackendIdb();
    await ecouterLesAutresFenetres(magasin);
    await magasin.charger(backend);
    return finir(magasin, { status: "ready", backend: backend.kind });
  } catch {
    console.warn("[localDB] stockage navigateur indisponible → session en mémoire seule");
  }
  try {
    const backend = creerBackendMemoire();
    await ecouterLesAutresFenetres(magasin);
    await magasin.charger(backend);
    return finir(magasin, { status: "ready", backend: backend.kind });
  } catch (raison) {
    magasin.abandonnerBackend();
    return finir(magasin, { status: "error", message: texteErreur(raison) });
  }
}
