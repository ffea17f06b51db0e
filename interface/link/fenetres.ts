// Window mode: secondary windows keep their own buffer and clocks under keys
// suffixed with their id, and the main window takes over what they leave.

import type { BaseLien } from "./contrats";

export const CLE_TAMPON = "lien.tampon";
export const CLE_HORLOGES = "lien.horloges";
export const CLE_FENETRES = "lien.fenetres";
export const CLE_LUS = "lien.lus";
export const CLE_INSTANTANE = "lien.instantane";
// Packets whose operations are partly of a later version, with the catalogue
// they were read under.
export const CLE_REPORTES = "lien.reportes";

export function cleTampon(fenetre?: string): string {
  return fenetre ? `${CLE_TAMPON}.${fenetre}` : CLE_TAMPON;
}

export function cleHorloges(fenetre?: string): string {
  return fenetre ? `${CLE_HORLOGES}.${fenetre}` : CLE_HORLOGES;
}

// Drawn once per window opening.
export function idDeFenetre(hasard: () => number = Math.random): string {
  const uuid = globalThis.crypto?.randomUUID?.();
  if (uuid) return uuid.slice(0, 8);
  let id = "";
  while (id.length < 8) id += Math.floor(hasard() * 36).toString(36);
  return id;
}

export async function lireFenetres(base: BaseLien): Promise<string[]> {
  const valeur = await base.getMeta(CLE_FENETRES);
  return Array.isArray(valeur) ? valeur.filter((f): f is string => typeof f === "string" && f !== "") : [];
}

export async function inscrireFenetre(base: BaseLien, fenetre: string): Promise<void> {
  const fenetres = await lireFenetres(base);
  if (!fenetres.includes(fenetre)) await base.setMetaBrut(CLE_FENETRES, [...fenetres, fenetre]);
}
