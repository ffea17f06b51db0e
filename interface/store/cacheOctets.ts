// The byte cache "vantrel-blobs": contents the interface must show without
// a vault file (images, documents, captures, thumbnails), kept under text
// keys. Entries are { b: bytes, t: media type }, the shape the earlier
// edition wrote, so its cache is still read.

const NOM_BASE = "vantrel-blobs";
const MAGASIN = "blobs";
const TYPE_PAR_DEFAUT = "application/octet-stream";

interface Enregistrement {
  b: ArrayBuffer;
  t: string;
}

let base: Promise<IDBDatabase> | null = null;
let fabrique: IDBFactory | undefined;
const adresses = new Map<string, string>();

// Which object database backs the cache (the page's, or a test's).
export function definirFabriqueCache(nouvelle: IDBFactory | undefined): void {
  fabrique = nouvelle;
  base = null;
  adresses.clear();
}

function ouvrir(): Promise<IDBDatabase> {
  base ??= new Promise<IDBDatabase>((resoudre, rejeter) => {
    const source = fabrique ?? (globalThis as { indexedDB?: IDBFactory }).indexedDB;
    if (!source) {
      rejeter(new Error("IndexedDB indisponible"));
      return;
    }
    const requete = source.open(NOM_BASE, 1);
    requete.onupgradeneeded = () => {
      if (!requete.result.objectStoreNames.contains(MAGASIN)) requete.result.createObjectStore(MAGASIN);
    };
    requete.onsuccess = () => resoudre(requete.result);
    requete.onerror = () => rejeter(new Error("ouverture IndexedDB échouée"));
  }).catch((raison: unknown) => {
    base = null;
    throw raison;
  });
  return base;
}

async function operation<T>(
  mode: IDBTransactionMode,
  agir: (magasin: IDBObjectStore) => IDBRequest<T>,
): Promise<T> {
  const db = await ouvrir();
  return new Promise((resoudre, rejeter) => {
    const transaction = db.transaction(MAGASIN, mode);
    const requete = agir(transaction.objectStore(MAGASIN));
    let resultat: T;
    requete.onsuccess = () => (resultat = requete.result);
    transaction.oncomplete = () => resoudre(resultat);
    transaction.onabort = () => rejeter(new Error("transaction annulée"));
  });
}

export async function cacheBlob(cle: string, blob: Blob): Promise<void> {
  try {
    const enregistrement: Enregistrement = { b: await blob.arrayBuffer(), t: blob.type || TYPE_PAR_DEFAUT };
    await operation("readwrite", (magasin) => magasin.put(enregistrement, cle));
  } catch {
    // A cache that cannot keep the bytes only costs a later download.
  }
}

// The bytes as another writer may have kept them: a buffer, a view or a blob.
function octetsLus(b: unknown): Blob | ArrayBuffer | ArrayBufferView<ArrayBuffer> | undefined {
  if (b instanceof ArrayBuffer || b instanceof Blob) return b;
  if (ArrayBuffer.isView(b) && b.buffer instanceof ArrayBuffer) return b as ArrayBufferView<ArrayBuffer>;
  return undefined;
}

export async function readBlob(cle: string): Promise<Blob | undefined> {
  try {
    const valeur = await operation("readonly", (magasin) => magasin.get(cle) as IDBRequest<unknown>);
    if (typeof valeur !== "object" || valeur === null) return undefined;
    const { b, t } = valeur as { b?: unknown; t?: unknown };
    const octets = octetsLus(b);
    if (octets === undefined) return undefined;
    return new Blob([octets], { type: typeof t === "string" && t !== "" ? t : TYPE_PAR_DEFAUT });
  } catch {
    return undefined;
  }
}

export async function hasBlob(cle: string): Promise<boolean> {
  return (await readBlob(cle)) !== undefined;
}

export async function cachedUrl(cle: string, source: () => string | Promise<string>): Promise<string> {
  const connue = adresses.get(cle);
  if (connue) return connue;
  let blob = await readBlob(cle);
  if (!blob) {
    if (cle.startsWith("local:") || cle.startsWith("img:"))
      throw new Error(`octets absents de cette machine : ${cle}`);
    const reponse = await fetch(await source());
    if (!reponse.ok) throw new Error(`téléchargement blob échoué: ${reponse.status}`);
    blob = await reponse.blob();
    await cacheBlob(cle, blob);
  }
  const adresse = URL.createObjectURL(blob);
  adresses.set(cle, adresse);
  return adresse;
}

export async function oublierBlob(cle: string): Promise<void> {
  const adresse = adresses.get(cle);
  if (adresse) {
    URL.revokeObjectURL(adresse);
    adresses.delete(cle);
  }
  try {
    await operation("readwrite", (magasin) => magasin.delete(cle));
  } catch {
    // Nothing to forget.
  }
}
