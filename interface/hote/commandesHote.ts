// One function per host command. Later callers use these, never `invoke`.

import { invoke, invokeOctets, isDesktop, transportActuel } from "./invoke";
import type { ValeurJson } from "./invoke";
import { nomDeDossier } from "./nomsDeFichiers";
import { texteDErreur } from "./texteDErreur";

export { isDesktop };
// Choosing a folder and opening outside the app both need the native host.
export const dossierChoisissable = isDesktop;
export const ouvertureHorsApp = isDesktop;

export interface VaultInfo {
  root: string;
  dbPath: string;
  created: boolean;
  renamedDocsToCours: boolean;
}
export interface MigrateReport {
  root: string;
  dbPath: string;
  files: number;
  bytes: number;
}
export interface BilanActivation {
  root: string;
  fichiers: number;
  octets: number;
  dejaLa: number;
}
export interface TailleCoffre {
  fichiers: number;
  octets: number;
}
export interface DirEntry {
  name: string;
  isDir: boolean;
}
export interface ScanEntry {
  rel: string;
  name: string;
  size: number;
  modified: number;
  nuage?: true;
}
export interface Stmt {
  sql: string;
  params: ValeurJson[];
}
export interface FichierJournal {
  nom: string;
  // False while the file is not fully present on this device.
  pret: boolean;
}
export interface JournalAppareil {
  appareil: string;
  fichiers: FichierJournal[];
}
export interface EtatICloud {
  disponible: boolean;
  conteneur: string | null;
  actif: boolean;
  donneesPresentes: boolean;
}
export interface BilanEnvois {
  envoyes: number;
  enCours: number;
  bloques: number;
  octetsBloques: number;
  quotaPlein: boolean;
  journalBloque: boolean;
  message: string | null;
  exemples: string[];
}
export interface Octets {
  fait: number;
  total: number;
}
export interface ProgressionICloud {
  envoi: Octets;
  reception: Octets;
  mesure: boolean;
}
export type LigneSql = Record<string, ValeurJson>;

// Vault location (host side: vault location and layout).
export const currentVault = () => invoke<string | null>("vault_current");
export const findExistingVault = (precedent?: string | null) =>
  invoke<string | null>("vault_find_existing", precedent === undefined ? {} : { precedent });
export const openVault = (root: string) => invoke<VaultInfo>("vault_open", { root });
export const renameVault = (nom: string) => invoke<string>("vault_rename", { nom });
export const moveVaultTo = (parent: string) => invoke<string>("vault_move_to", { parent });
export const migrateVault = (to: string) => invoke<MigrateReport>("vault_migrate", { to });

// Vault files.
const octetsVersListe = (octets: Uint8Array | readonly number[]) => Array.from(octets);

export const vaultPath = (rel: string) => invoke<string>("vault_path", { rel });
export const vaultExists = (rel: string) => invoke<boolean>("vault_exists", { rel });
export const vaultWrite = (rel: string, octets: Uint8Array | readonly number[]) =>
  invoke<string>("vault_write", { rel, bytes: octetsVersListe(octets) });
// A large file (documents, archives): sent as a binary body.
export const vaultWriteFile = (rel: string, octets: Blob | Uint8Array) => invokeOctets(rel, octets);
export const vaultWriteText = (rel: string, text: string) =>
  invoke<string>("vault_write_text", { rel, text });
export const vaultMkdir = (rel: string) => invoke<null>("vault_mkdir", { rel });
export const vaultRemove = (rel: string) => invoke<boolean>("vault_remove", { rel });
export const vaultRetirerSiVide = (rel: string) => invoke<boolean>("vault_retirer_si_vide", { rel });
export const vaultMove = (from: string, to: string) => invoke<string>("vault_move", { from, to });
export const vaultList = (rel: string) => invoke<DirEntry[]>("vault_list", { rel });
export const tailleCoffre = () => invoke<TailleCoffre>("vault_taille");
export const zstdDecode = async (octets: Uint8Array | readonly number[]) =>
  Uint8Array.from(await invoke<number[]>("zstd_decode", { bytes: octetsVersListe(octets) }));

// Names are put in composed form so they compare equal whatever form the
// file system answered with.
export async function vaultScan(rel: string): Promise<ScanEntry[]> {
  const entrees = await invoke<ScanEntry[]>("vault_scan", { rel });
  return entrees.map((entree) => ({
    ...entree,
    rel: entree.rel.normalize("NFC"),
    name: entree.name.normalize("NFC"),
  }));
}

export const CODE_ICLOUD_EN_TELECHARGEMENT = "ICLOUD_EN_TELECHARGEMENT";
const ATTENTE_ICLOUD_SECONDES = 120;

// A file that iCloud is still bringing is waited for, then read once more.
async function lireEnAttendantICloud<T>(rel: string, lire: () => Promise<T>): Promise<T> {
  try {
    return await lire();
  } catch (raison) {
    if (!texteDErreur(raison).includes(CODE_ICLOUD_EN_TELECHARGEMENT)) throw raison;
  }
  let arrive = false;
  try {
    arrive = await attendreICloud(rel, ATTENTE_ICLOUD_SECONDES);
  } catch {
    arrive = false;
  }
  if (!arrive)
    throw `« ${nomDeDossier(rel)} » n'est pas encore arrivé d'iCloud. Vérifie la connexion, puis réessaie.`;
  return lire();
}

export const vaultRead = (rel: string) =>
  lireEnAttendantICloud(rel, async () => Uint8Array.from(await invoke<number[]>("vault_read", { rel })));
export const vaultReadText = (rel: string) =>
  lireEnAttendantICloud(rel, () => invoke<string>("vault_read_text", { rel }));

// Database service.
export const dbExec = (sql: string, params: ValeurJson[] = []) => invoke<number>("db_exec", { sql, params });
export const dbQuery = <T extends LigneSql = LigneSql>(sql: string, params: ValeurJson[] = []) =>
  invoke<T[]>("db_query", { sql, params });
// Not one of the bridge's own commands: the rows of `dbQuery` with each
// column named once, for the store's loads. `valeurs[k]` holds the values of
// `colonnes[k]`, row after row, or is null when that column is null in all
// `lignes` rows.
// With `largeurFixe`, a column whose values are all texts of ASCII characters
// of one length comes as those texts end to end.
export interface TextesDeLargeurFixe {
  largeur: number;
  texte: string;
}
export interface LignesCompactes {
  colonnes: string[];
  lignes: number;
  valeurs: (ValeurJson[] | null | TextesDeLargeurFixe)[];
}
export const dbQueryCompact = (sql: string, params: ValeurJson[] = [], largeurFixe = false) =>
  invoke<LignesCompactes>("db_query_compact", largeurFixe ? { sql, params, largeurFixe } : { sql, params });
export const dbBatch = (stmts: Stmt[]) => invoke<number>("db_batch", { stmts });
export const sqliteQueryFile = <T extends LigneSql = LigneSql>(
  rel: string,
  sql: string,
  params: ValeurJson[] = [],
) => invoke<T[]>("sqlite_query_file", { rel, sql, params });

// Device journals.
export const journalEcrire = (appareil: string, nom: string, texte: string) =>
  invoke<null>("journal_ecrire", { appareil, nom, texte });
export const journalLire = (appareil: string, nom: string, conteneur = false) =>
  invoke<string>("journal_lire", { appareil, nom, conteneur });
export const journalLister = (conteneur = false) =>
  invoke<JournalAppareil[]>("journal_lister", { conteneur });
export const journalEmpreinte = (moi?: string | null) =>
  invoke<string>("journal_empreinte", moi === undefined ? {} : { moi });
export const journalSupprimer = (appareil: string, noms: string[]) =>
  invoke<number>("journal_supprimer", { appareil, noms });

// iCloud.
export const etatICloud = () => invoke<EtatICloud>("icloud_etat");
export const activerICloud = (exclure: string[] = []) =>
  invoke<BilanActivation>("icloud_activer", { exclure });
export const icloudEnvois = () => invoke<BilanEnvois>("icloud_envois");
export const toutTelecharger = () => invoke<number>("icloud_tout_telecharger");
export const icloudProgression = () => invoke<ProgressionICloud>("icloud_progression");
export function attendreICloud(rel: string, secondes?: number): Promise<boolean> {
  return invoke<boolean>("icloud_attendre", secondes === undefined ? { rel } : { rel, secondes });
}

// Services of the shell that carries the page (window or loopback).
// The folder picker answers the chosen folder, or null when cancelled.
export const pickRoot = (titre?: string) =>
  invoke<string | null>("choisir_dossier", titre === undefined ? {} : { titre });
// The file chooser: one entry per picked file, or null when cancelled. The
// page never learns the file's path, only a token the import command takes.
export interface FichierChoisi {
  jeton: string;
  nom: string;
  taille: number;
}
export const choisirFichiers = (titre?: string, plusieurs = true) =>
  invoke<FichierChoisi[] | null>(
    "choisir_fichiers",
    titre === undefined ? { plusieurs } : { titre, plusieurs },
  );
export interface AvanceeImport {
  faits: number;
  total: number;
}
// Copies a picked file into the vault by the host itself (its bytes never
// cross into the page), through a working file renamed at the end like
// every vault write; surAvancee hears the bytes copied while it runs.
export async function importerFichierChoisi(
  jeton: string,
  rel: string,
  surAvancee?: (avancee: AvanceeImport) => void,
  intervalleMs = 250,
): Promise<{ chemin: string; taille: number }> {
  let fini = false;
  const copie = invoke<{ chemin: string; taille: number }>("vault_importer_fichier", { jeton, rel });
  const suivre = async () => {
    while (!fini && surAvancee) {
      await new Promise((r) => setTimeout(r, intervalleMs));
      if (fini) break;
      const avancee = await invoke<AvanceeImport | null>("vault_importer_avancee", { jeton }).catch(
        () => null,
      );
      if (avancee && !fini) surAvancee(avancee);
    }
  };
  void suivre();
  try {
    const resultat = await copie;
    surAvancee?.({ faits: resultat.taille, total: resultat.taille });
    return resultat;
  } finally {
    fini = true;
  }
}
// Opens a file of the open vault in the system's default application.
export const openPath = (chemin: string) => invoke<null>("ouvrir_chemin", { chemin });
// Web, mail and telephone addresses only.
export const openUrl = (url: string) => invoke<null>("ouvrir_url", { url });
export const revealPath = (chemins: string | string[]) =>
  invoke<null>("reveler_chemins", { chemins: Array.isArray(chemins) ? chemins : [chemins] });
// The address under which the page shows or fetches a file (images, PDF).
export const adresseFichier = (chemin: string) => invoke<string>("adresse_fichier", { chemin });

export interface FenetreDemandee {
  label: string; // begins with "fenetre-"
  url: string; // an address inside the application, "/…"
  titre: string;
}

// A second window of the interface. The loopback shell has none: the
// browser's own window (or tab) takes its place.
export async function ouvrirFenetre(fenetre: FenetreDemandee): Promise<void> {
  if (transportActuel().genre === "local") {
    window.open(fenetre.url, fenetre.label);
    return;
  }
  await invoke<null>("ouvrir_fenetre", { ...fenetre });
}
