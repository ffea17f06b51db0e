// The query cache kept between runs: one record "cache" in the store "kv"
// of the object database "vantrel-swr", the JSON text of [key, { data }]
// pairs. Keys about notes stay out (card texts are read fresh), and so does
// data that JSON cannot carry.

import type { CacheRequetes } from "./cacheRequetes";

const BASE = "vantrel-swr";
const MAGASIN = "kv";
const CLE = "cache";
export const DELAI_RESTAURATION_MS = 2500;
export const DELAI_SAUVEGARDE_MS = 1500;

function usine(): IDBFactory | null {
  return (globalThis as { indexedDB?: IDBFactory }).indexedDB ?? null;
}

function ouvrir(): Promise<IDBDatabase> {
  return new Promise((resoudre, rejeter) => {
    const fabrique = usine();
    if (!fabrique) return rejeter(new Error("pas de base d'objets"));
    const requete = fabrique.open(BASE, 1);
    requete.onupgradeneeded = () => {
      if (!requete.result.objectStoreNames.contains(MAGASIN)) requete.result.createObjectStore(MAGASIN);
    };
    requete.onsuccess = () => resoudre(requete.result);
    requete.onerror = () => rejeter(requete.error);
  });
}

function transaction<T>(
  mode: IDBTransactionMode,
  agir: (magasin: IDBObjectStore) => IDBRequest<T>,
): Promise<T> {
  return ouvrir().then(
    (base) =>
      new Promise<T>((resoudre, rejeter) => {
        const tx = base.transaction(MAGASIN, mode);
        const requete = agir(tx.objectStore(MAGASIN));
        tx.oncomplete = () => {
          base.close();
          resoudre(requete.result);
        };
        tx.onerror = tx.onabort = () => {
          base.close();
          rejeter(tx.error);
        };
      }),
  );
}

export function texteDuCache(paires: readonly [string, { data: unknown }][]): string {
  const gardees: [string, { data: unknown }][] = [];
  for (const [cle, { data }] of paires) {
    if (cle.includes('"note"')) continue;
    let texte: string | undefined;
    try {
      texte = JSON.stringify(data);
    } catch {
      continue;
    }
    if (texte === undefined) continue;
    gardees.push([cle, { data: JSON.parse(texte) as unknown }]);
  }
  return JSON.stringify(gardees);
}

function pairesDuTexte(texte: unknown): [string, { data: unknown }][] {
  if (typeof texte !== "string") return [];
  const valeur: unknown = JSON.parse(texte);
  if (!Array.isArray(valeur)) return [];
  return valeur.filter(
    (paire): paire is [string, { data: unknown }] =>
      Array.isArray(paire) &&
      typeof paire[0] === "string" &&
      typeof paire[1] === "object" &&
      paire[1] !== null,
  );
}

export async function sauverLeCache(cache: CacheRequetes): Promise<void> {
  const texte = texteDuCache(cache.contenu());
  await transaction("readwrite", (magasin) => magasin.put(texte, CLE));
}

// A failure or a slow database gives an empty cache, never a blocked start.
export async function restaurerLeCache(cache: CacheRequetes, delaiMs = DELAI_RESTAURATION_MS): Promise<void> {
  let minuterie: ReturnType<typeof setTimeout> | undefined;
  const lecture = transaction<unknown>("readonly", (magasin) => magasin.get(CLE)).then(pairesDuTexte);
  const delai = new Promise<null>((resoudre) => (minuterie = setTimeout(() => resoudre(null), delaiMs)));
  try {
    const paires = await Promise.race([lecture, delai]);
    if (paires) cache.restaurer(paires);
  } catch {
    // Empty cache.
  } finally {
    clearTimeout(minuterie);
  }
}

// Saves 1.5 s after the last change, and at once when the page is hidden
// or left.
export function sauvegarderEnContinu(cache: CacheRequetes, delaiMs = DELAI_SAUVEGARDE_MS): () => void {
  let minuterie: ReturnType<typeof setTimeout> | undefined;
  const sauver = () => {
    clearTimeout(minuterie);
    minuterie = undefined;
    sauverLeCache(cache).catch(() => {});
  };
  const arreterObservation = cache.observer(() => {
    clearTimeout(minuterie);
    minuterie = setTimeout(sauver, delaiMs);
  });
  const cachee = () => {
    if (document.visibilityState === "hidden" && minuterie !== undefined) sauver();
  };
  const quittee = () => {
    if (minuterie !== undefined) sauver();
  };
  if (typeof document !== "undefined") {
    document.addEventListener("visibilitychange", cachee);
    window.addEventListener("pagehide", quittee);
  }
  return () => {
    arreterObservation();
    clearTimeout(minuterie);
    if (typeof document !== "undefined") {
      document.removeEventListener("visibilitychange", cachee);
      window.removeEventListener("pagehide", quittee);
    }
  };
}
