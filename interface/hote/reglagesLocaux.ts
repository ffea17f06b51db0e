// The interface's small per-user settings (local key/value storage). The
// storage is a seam: the page's localStorage, or a map where there is none.

export interface StockageCleValeur {
  getItem(cle: string): string | null;
  setItem(cle: string, valeur: string): void;
  removeItem(cle: string): void;
}

function stockageEnMemoire(): StockageCleValeur {
  const valeurs = new Map<string, string>();
  return {
    getItem: (cle) => valeurs.get(cle) ?? null,
    setItem: (cle, valeur) => void valeurs.set(cle, valeur),
    removeItem: (cle) => void valeurs.delete(cle),
  };
}

let stockage: StockageCleValeur | null = null;

function stockageActuel(): StockageCleValeur {
  if (!stockage) {
    const local = (globalThis as { localStorage?: StockageCleValeur }).localStorage;
    stockage = local ?? stockageEnMemoire();
  }
  return stockage;
}

export function definirStockageLocal(nouveau: StockageCleValeur | null): void {
  stockage = nouveau;
}

export function lireReglage(cle: string): string | null {
  try {
    return stockageActuel().getItem(cle);
  } catch {
    return null;
  }
}

export function ecrireReglage(cle: string, valeur: string | null): void {
  try {
    if (valeur === null) stockageActuel().removeItem(cle);
    else stockageActuel().setItem(cle, valeur);
  } catch {
    // A full or refused storage only loses a convenience.
  }
}

// A stored list of texts (JSON); anything else reads as an empty list.
export function lireListeDeTextes(cle: string): string[] {
  try {
    const valeur: unknown = JSON.parse(lireReglage(cle) ?? "[]");
    return Array.isArray(valeur) ? valeur.filter((v): v is string => typeof v === "string") : [];
  } catch {
    return [];
  }
}

export function ecrireListeDeTextes(cle: string, liste: readonly string[]): void {
  ecrireReglage(cle, JSON.stringify(liste));
}

const CLE_RACINE = "vantrel.vaultRoot";

export function vaultRoot(): string | null {
  const racine = lireReglage(CLE_RACINE);
  return racine && racine.trim() !== "" ? racine : null;
}

export function setVaultRoot(racine: string | null): void {
  ecrireReglage(CLE_RACINE, racine);
}
