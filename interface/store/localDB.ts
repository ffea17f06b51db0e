// This window's store, and the store functions every other module calls.

import { creerMagasin } from "./moteur";
import { ouvrirMagasin } from "./ouverture";
import type { LocalDbState } from "./etatMagasin";

export type {
  CleIndex,
  EntreeOrdonnee,
  Groupes,
  LocalDB,
  Magasin,
  ObservateurEcritures,
  ObservateurMeta,
  EcouteurMetaDistante,
} from "./moteur";
export type { LocalDbState } from "./etatMagasin";
export type { WriteOp, StoreBackend } from "./backend";
export { EVENEMENT_CHANGEMENT, creerMagasin } from "./moteur";
export { definirDemarrageICloud, ouvrirMagasin } from "./ouverture";

const magasin = creerMagasin();

export const localDB = magasin.localDB;
export const localUpsert = magasin.localUpsert;
export const localDelete = magasin.localDelete;
export const withBulkWrites = magasin.withBulkWrites;
export const isBulkWriting = magasin.isBulkWriting;
export const flushLocalWrites = magasin.flushLocalWrites;
export const repereDesEcritures = magasin.repereDesEcritures;
export const apresLesLignes = magasin.apresLesLignes;
export const localWriteError = magasin.localWriteError;
export const preparerAuChargement = magasin.preparerAuChargement;
export const notifierChangement = magasin.notifierChangement;
export const ecouterChangement = magasin.ecouterChangement;
export const observerLesEcritures = magasin.observerLesEcritures;
export const observerLaMeta = magasin.observerLaMeta;
export const appliquerDistant = magasin.appliquerDistant;
export const setMetaDistante = magasin.setMetaDistante;
export const modifierMeta = magasin.modifierMeta;
export const modifierMetaDistante = magasin.modifierMetaDistante;
export const ecouterMetaDistante = magasin.ecouterMetaDistante;

export function initLocalDB(): Promise<LocalDbState> {
  return ouvrirMagasin(magasin);
}

export function localDbState(): LocalDbState {
  return magasin.etat.actuel;
}

export function subscribeLocalDb(rappel: (etat: LocalDbState) => void): () => void {
  return magasin.etat.abonner(rappel);
}

// For tests and tools that need this window's store as an object.
export function magasinDeLaFenetre(): typeof magasin {
  return magasin;
}

// How far the opening's load has come (0 to 1; null outside one).
export function avanceeDuChargement(): number | null {
  return magasin.avancee.actuel;
}

export function suivreLeChargement(rappel: () => void): () => void {
  return magasin.avancee.abonner(rappel);
}
