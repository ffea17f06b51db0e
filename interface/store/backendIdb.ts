// The browser back-end: an object database with one store per table, used
// when the interface runs without the native host.

import { CATALOGUE, estTableDuCatalogue, type Row, type TableName, type Valeur } from "./catalogue";
import type { MetaAEcrire, StoreBackend, TablesChargees, WriteOp } from "./backend";
import { aTraduire } from "../src/lib/i18n/traduire";

export const NOM_BASE_LOCALE = "vantrel-local";
export const VERSION_BASE_LOCALE = 5;
const META = "_meta";
const MESSAGE_BLOQUE = aTraduire(
  "Un autre onglet Orbilane bloque la mise à jour de la base locale : ferme-le puis recharge.",
);

const MAGASINS = [...CATALOGUE.map((spec) => spec.table), META];

function fabriqueParDefaut(): IDBFactory | undefined {
  return (globalThis as { indexedDB?: IDBFactory }).indexedDB;
}

function ouvrir(fabrique: IDBFactory, version?: number): Promise<IDBDatabase> {
  return new Promise((resoudre, rejeter) => {
    let requete: IDBOpenDBRequest;
    try {
      requete =
        version === undefined ? fabrique.open(NOM_BASE_LOCALE) : fabrique.open(NOM_BASE_LOCALE, version);
    } catch {
      rejeter(new Error("ouverture IndexedDB échouée"));
      return;
    }
    requete.onupgradeneeded = () => {
      const base = requete.result;
      for (const nom of MAGASINS) {
        if (base.objectStoreNames.contains(nom)) continue;
        if (nom === META) base.createObjectStore(nom);
        else base.createObjectStore(nom, { keyPath: "id" });
      }
    };
    requete.onblocked = () => rejeter(new Error(MESSAGE_BLOQUE));
    requete.onerror = () => rejeter(new Error("ouverture IndexedDB échouée"));
    requete.onsuccess = () => {
      const base = requete.result;
      // Let another tab upgrade instead of blocking it.
      base.onversionchange = () => base.close();
      resoudre(base);
    };
  });
}

async function ouvrirEtReparer(fabrique: IDBFactory): Promise<IDBDatabase> {
  const base = await ouvrir(fabrique);
  const manquants = MAGASINS.filter((nom) => !base.objectStoreNames.contains(nom));
  if (base.version >= VERSION_BASE_LOCALE && manquants.length === 0) return base;
  if (manquants.length > 0) console.warn("[localDB] magasins manquants, réparation :", manquants);
  const version = Math.max(VERSION_BASE_LOCALE, manquants.length > 0 ? base.version + 1 : 0);
  base.close();
  return ouvrir(fabrique, version);
}

function attendre<T>(requete: IDBRequest<T>): Promise<T> {
  return new Promise((resoudre, rejeter) => {
    requete.onsuccess = () => resoudre(requete.result);
    requete.onerror = () => rejeter(requete.error ?? new Error("transaction annulée"));
  });
}

function terminee(transaction: IDBTransaction): Promise<void> {
  return new Promise((resoudre, rejeter) => {
    transaction.oncomplete = () => resoudre();
    transaction.onabort = () => rejeter(new Error("transaction annulée"));
    transaction.onerror = () => undefined;
  });
}

export function creerBackendIdb(fabrique: IDBFactory | undefined = fabriqueParDefaut()): StoreBackend {
  let base: IDBDatabase | null = null;
  const baseOuverte = (): IDBDatabase => {
    if (!base) throw new Error("ouverture IndexedDB échouée");
    return base;
  };
  return {
    kind: "idb",
    async open() {
      if (base) return;
      if (!fabrique) throw new Error("IndexedDB indisponible");
      base = await ouvrirEtReparer(fabrique);
    },
    async loadAll(choisies) {
      const tables = CATALOGUE.map((spec) => spec.table).filter(
        (table) => !choisies || choisies.includes(table as TableName),
      );
      if (tables.length === 0) return {};
      const transaction = baseOuverte().transaction(tables, "readonly");
      const lectures = tables.map((table) =>
        attendre(transaction.objectStore(table).getAll() as IDBRequest<Row[]>),
      );
      const lignes = await Promise.all(lectures);
      const resultat: TablesChargees = {};
      tables.forEach((table, rang) => (resultat[table as TableName] = lignes[rang] ?? []));
      return resultat;
    },
    async write(ops: readonly WriteOp[], meta: readonly MetaAEcrire[] = []) {
      const connues = ops.filter((op) => estTableDuCatalogue(op.table));
      if (connues.length === 0 && meta.length === 0) return;
      const tables = [...new Set(connues.map((op) => op.table))];
      const transaction = baseOuverte().transaction(
        meta.length > 0 ? [...tables, META] : tables,
        "readwrite",
      );
      const fin = terminee(transaction);
      for (const op of connues) {
        const magasin = transaction.objectStore(op.table);
        if (op.kind === "put") magasin.put({ ...op.row, id: String(op.row.id) });
        else magasin.delete(op.id);
      }
      for (const { cle, valeur } of meta) {
        if (valeur === undefined) transaction.objectStore(META).delete(cle);
        else transaction.objectStore(META).put(valeur, cle);
      }
      await fin;
    },
    async getMeta(cle) {
      const transaction = baseOuverte().transaction(META, "readonly");
      const valeur = await attendre(transaction.objectStore(META).get(cle) as IDBRequest<Valeur | undefined>);
      return valeur === null ? undefined : valeur;
    },
    async setMeta(cle, valeur) {
      const transaction = baseOuverte().transaction(META, "readwrite");
      const fin = terminee(transaction);
      transaction.objectStore(META).put(valeur === undefined ? null : valeur, cle);
      await fin;
    },
  };
}
