// The account service's session token. It may only live in the platform's
// protected credential storage ("vantrel.session"); where the platform has
// none, there is no token at all (never a copy in local storage or in a
// file) and requests go out without one.

export const NOM_JETON = "vantrel.session";

export interface StockageProtege {
  lire(nom: string): Promise<string | null>;
}

let stockage: StockageProtege | null = null;

// The shell of a platform that has protected storage plugs it in here.
export function definirStockageProtege(nouveau: StockageProtege | null): void {
  stockage = nouveau;
}

export async function getToken(): Promise<string | null> {
  if (!stockage) return null;
  try {
    const jeton = await stockage.lire(NOM_JETON);
    return jeton && jeton.trim() !== "" ? jeton : null;
  } catch {
    return null;
  }
}
