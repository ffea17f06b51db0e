// Which vault file is each document's (meta "docFiles"), what each file
// looked like when last seen ("docFingerprints"), and which documents were
// adopted from the folder while iCloud was active ("docsAdoptesICloud").
// The mapping is read once per open vault and kept in memory; another
// device's change to it replaces the memory copy.

import type { Valeur } from "../../store/catalogue";
import type { StoreBackend } from "../../store/backend";
import { ecouterMetaDistante, localDB, magasinDeLaFenetre, modifierMeta } from "../../store/localDB";
import { COURSES_DIR } from "./dossierDeLaPlace";

const CLE_FICHIERS = "docFiles";
const CLE_EMPREINTES = "docFingerprints";
const CLE_ADOPTES = "docsAdoptesICloud";
const ANCIEN_DOSSIER = "Documents/";

export interface Empreinte {
  size: number;
  // 0: not yet observed.
  modified: number;
}

const estObjet = (valeur: unknown): valeur is Record<string, Valeur> =>
  typeof valeur === "object" && valeur !== null && !Array.isArray(valeur);

const depuisLAncienDossier = (rel: string) =>
  rel.startsWith(ANCIEN_DOSSIER) ? `${COURSES_DIR}/${rel.slice(ANCIEN_DOSSIER.length)}` : rel;

// A path another device or the folder handed over is taken only inside the
// course folder: removing a document's file must never reach anything else.
export function estCheminDeCours(rel: string): boolean {
  const segments = rel.split("/");
  return (
    segments.length >= 2 &&
    segments[0] === COURSES_DIR &&
    segments.every((segment) => segment !== "" && segment !== "." && segment !== "..")
  );
}

function lireChemins(valeur: Valeur | undefined): Map<string, string> {
  const chemins = new Map<string, string>();
  if (!estObjet(valeur)) return chemins;
  for (const [id, rel] of Object.entries(valeur)) {
    if (typeof rel !== "string") continue;
    const chemin = depuisLAncienDossier(rel.normalize("NFC"));
    if (estCheminDeCours(chemin)) chemins.set(id, chemin);
  }
  return chemins;
}

const aDesAnciensChemins = (valeur: Valeur | undefined) =>
  estObjet(valeur) &&
  Object.values(valeur).some((rel) => typeof rel === "string" && rel.startsWith(ANCIEN_DOSSIER));

function reecrireLesAnciens(valeur: Valeur | undefined): Valeur | undefined {
  if (!estObjet(valeur)) return valeur;
  const reecrite: Record<string, Valeur> = {};
  for (const [id, rel] of Object.entries(valeur))
    reecrite[id] = typeof rel === "string" ? depuisLAncienDossier(rel) : rel;
  return reecrite;
}

interface Memoire {
  backend: StoreBackend | null;
  chemins: Promise<Map<string, string>>;
}
let memoire: Memoire | null = null;
let ecouteDistante: (() => void) | null = null;

function ecouterLesAutresAppareils(): void {
  ecouteDistante ??= ecouterMetaDistante(CLE_FICHIERS, (valeur) => {
    if (memoire) memoire = { ...memoire, chemins: Promise.resolve(lireChemins(valeur)) };
  });
}

async function chargerChemins(): Promise<Map<string, string>> {
  const stockee = await localDB.getMeta(CLE_FICHIERS);
  if (!aDesAnciensChemins(stockee)) return lireChemins(stockee);
  return lireChemins(await modifierMeta(CLE_FICHIERS, reecrireLesAnciens));
}

// The memory copy belongs to the vault it was read from.
function cheminsEnMemoire(): Promise<Map<string, string>> {
  const backend = magasinDeLaFenetre().backendActuel();
  if (memoire === null || memoire.backend !== backend) {
    ecouterLesAutresAppareils();
    const chemins = chargerChemins();
    memoire = { backend, chemins };
    chemins.catch(() => {
      if (memoire?.chemins === chemins) memoire = null;
    });
  }
  return memoire.chemins;
}

export async function lireCorrespondance(): Promise<ReadonlyMap<string, string>> {
  return cheminsEnMemoire();
}

export async function relForDoc(id: string): Promise<string | null> {
  return (await cheminsEnMemoire()).get(String(id)) ?? null;
}

// `changements`: id → new path, or null to forget it.
export async function changerCorrespondance(changements: ReadonlyMap<string, string | null>): Promise<void> {
  if (changements.size === 0) return;
  for (const rel of changements.values())
    if (rel !== null && !estCheminDeCours(rel.normalize("NFC")))
      throw new Error(`chemin hors du dossier des cours : ${rel}`);
  const avant = await cheminsEnMemoire();
  const stockee = await modifierMeta(CLE_FICHIERS, (actuelle) => {
    const suivante: Record<string, Valeur> = estObjet(reecrireLesAnciens(actuelle))
      ? { ...(reecrireLesAnciens(actuelle) as Record<string, Valeur>) }
      : {};
    for (const [id, rel] of changements) {
      if (rel === null) delete suivante[id];
      else suivante[id] = rel.normalize("NFC");
    }
    return suivante;
  });
  const chemins = stockee === undefined ? new Map(avant) : lireChemins(stockee);
  if (stockee === undefined)
    for (const [id, rel] of changements) {
      if (rel === null) chemins.delete(id);
      else chemins.set(id, rel.normalize("NFC"));
    }
  if (memoire) memoire = { ...memoire, chemins: Promise.resolve(chemins) };
}

export const poserChemin = (id: string, rel: string) => changerCorrespondance(new Map([[String(id), rel]]));
export const oublierChemin = (id: string) => changerCorrespondance(new Map([[String(id), null]]));

// Drops the memory copy (the vault changed).
export function oublierLaCorrespondanceEnMemoire(): void {
  memoire = null;
}

function lireEmpreinte(valeur: Valeur | undefined): Empreinte | null {
  if (!estObjet(valeur)) return null;
  const size = Number(valeur.size);
  const modified = Number(valeur.modified ?? 0);
  return Number.isFinite(size) ? { size, modified: Number.isFinite(modified) ? modified : 0 } : null;
}

export async function lireEmpreintes(): Promise<Map<string, Empreinte>> {
  const stockees = await localDB.getMeta(CLE_EMPREINTES);
  const empreintes = new Map<string, Empreinte>();
  if (estObjet(stockees))
    for (const [id, valeur] of Object.entries(stockees)) {
      const empreinte = lireEmpreinte(valeur);
      if (empreinte) empreintes.set(id, empreinte);
    }
  return empreintes;
}

export async function changerEmpreinte(id: string, empreinte: Empreinte | null): Promise<void> {
  await modifierMeta(CLE_EMPREINTES, (actuelle) => {
    const suivante: Record<string, Valeur> = estObjet(actuelle) ? { ...actuelle } : {};
    if (empreinte === null) delete suivante[id];
    else suivante[id] = { size: empreinte.size, modified: empreinte.modified };
    return suivante;
  });
}

export async function lireAdoptes(): Promise<Set<string>> {
  const stockes = await localDB.getMeta(CLE_ADOPTES);
  return new Set(estObjet(stockes) ? Object.keys(stockes).filter((id) => stockes[id] === true) : []);
}

export async function marquerAdopte(id: string, adopte: boolean): Promise<void> {
  await modifierMeta(CLE_ADOPTES, (actuelle) => {
    const suivante: Record<string, Valeur> = estObjet(actuelle) ? { ...actuelle } : {};
    if (adopte) suivante[id] = true;
    else delete suivante[id];
    return suivante;
  });
}
