// Secondary windows: a route or a workshop document shown beside the main
// window. Each runs its own store, without background jobs.

import { isDesktop, ouvrirFenetre } from "../hote/commandesHote";
import { parametresDeVue, type VueFenetre } from "./vueFenetre";

let secondaire = false;
let compteur = 0;

export function marquerSecondaire(): void {
  secondaire = true;
}

export function estFenetreSecondaire(): boolean {
  return secondaire;
}

export function adresseDeVue(
  vue: Exclude<VueFenetre, { genre: "principale" }>,
  origine = window.location.origin,
): string {
  return `${origine}/?${parametresDeVue(vue).toString()}`;
}

export function etiquetteDeFenetre(maintenant = Date.now()): string {
  compteur += 1;
  return `fenetre-${maintenant.toString(36)}-${compteur}`;
}

const LARGEUR = 1100;
const HAUTEUR = 900;

// true once the host (or the browser) took the window.
export async function ouvrirVue(
  vue: Exclude<VueFenetre, { genre: "principale" }>,
  titre: string,
): Promise<boolean> {
  const url = adresseDeVue(vue);
  if (!isDesktop()) return window.open(url, "_blank", `popup,width=${LARGEUR},height=${HAUTEUR}`) !== null;
  try {
    await ouvrirFenetre({ label: etiquetteDeFenetre(), url, titre });
    return true;
  } catch (raison) {
    console.warn("[fenetres] ouverture impossible", raison);
    return false;
  }
}

export function fermerFenetre(): void {
  window.close();
}
