// This device's identity in the journals, created on first start and kept in
// meta "lien.appareil".

import type { BaseLien } from "./contrats";
import type { IdentiteAppareil } from "./operations";

export const CLE_APPAREIL = "lien.appareil";

function nettoyer(id: string): string {
  return id.replace(/[^A-Za-z0-9-]/g, "").slice(0, 40);
}

function nouvelId(hasard: () => number, maintenant: () => number): string {
  const uuid = globalThis.crypto?.randomUUID?.();
  if (uuid) return nettoyer(uuid);
  let chiffres = "";
  while (chiffres.length < 12) chiffres += Math.floor(hasard() * 36).toString(36);
  return nettoyer(chiffres + maintenant().toString(36));
}

export async function identiteDeLAppareil(
  base: Pick<BaseLien, "getMeta" | "setMetaBrut">,
  avecHote: boolean,
  hasard: () => number = Math.random,
  maintenant: () => number = Date.now,
): Promise<IdentiteAppareil> {
  const stockee = await base.getMeta(CLE_APPAREIL);
  if (stockee !== null && typeof stockee === "object" && !Array.isArray(stockee)) {
    const { id, nom } = stockee;
    // An id the journal folders would refuse is treated as absent.
    if (typeof id === "string" && id !== "" && nettoyer(id) === id && typeof nom === "string")
      return { id, nom };
  }
  const identite = { id: nouvelId(hasard, maintenant), nom: avecHote ? "Mac" : "Appareil" };
  await base.setMetaBrut(CLE_APPAREIL, identite);
  return identite;
}
