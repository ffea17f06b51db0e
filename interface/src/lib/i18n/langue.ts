// Which language the interface speaks on this device, and the locale used
// for dates and numbers. The choice is read once per page: a change of
// language reloads the page.

import { ecrireReglage, lireReglage } from "../../../hote/reglagesLocaux";

export type Langue = "fr" | "en";
export type ChoixLangue = Langue | "auto";

export const CLE_LANGUE = "orbilane.langue";

// Countries where French is spoken widely enough that a French-speaking
// student expects French even when the browser asks for another language.
export const PAYS_FRANCOPHONES: ReadonlySet<string> = new Set(
  (
    "FR BE CH LU MC CA GP MQ GF RE YT PM BL MF NC PF WF TF HT VU SC KM DJ MG MU SN CI ML BF NE GN BJ TG " +
    "CM GA CG CD CF TD BI RW GQ MA DZ TN"
  ).split(" "),
);

function parleFrancais(etiquette: string): boolean {
  const parties = etiquette.replace("_", "-").split("-");
  if (parties[0]?.toLowerCase() === "fr") return true;
  const pays = parties.slice(1).find((partie) => /^[A-Za-z]{2}$/.test(partie));
  return pays !== undefined && PAYS_FRANCOPHONES.has(pays.toUpperCase());
}

export function languesDuNavigateur(): string[] {
  if (typeof navigator === "undefined") return [];
  const liste = navigator.languages?.length ? navigator.languages : [navigator.language];
  return liste.filter((etiquette): etiquette is string => typeof etiquette === "string");
}

// A stored choice wins. Otherwise the first preferred language decides:
// French when it is French or names a French-speaking country, English
// for any other; French when the browser names none.
export function langueDeLAppareil(
  stockee: string | null = lireReglage(CLE_LANGUE),
  langues: readonly string[] = languesDuNavigateur(),
): Langue {
  if (stockee === "fr" || stockee === "en") return stockee;
  const premiere = langues.map((etiquette) => etiquette.trim()).find((etiquette) => etiquette !== "");
  if (premiere === undefined) return "fr";
  return parleFrancais(premiere) ? "fr" : "en";
}

let langueFixee: Langue | null = null;

export function langueCourante(): Langue {
  langueFixee ??= langueDeLAppareil();
  return langueFixee;
}

// For the start-up and for tests: the language this page speaks from now on.
export function fixerLangue(langue: Langue | null): void {
  langueFixee = langue;
}

export function localeCourante(langues: readonly string[] = languesDuNavigateur()): string {
  if (langueCourante() === "fr") return "fr-FR";
  return langues.find((etiquette) => etiquette.toLowerCase().startsWith("en")) ?? "en-US";
}

export function choixDeLangue(): ChoixLangue {
  const stockee = lireReglage(CLE_LANGUE);
  return stockee === "fr" || stockee === "en" ? stockee : "auto";
}

export function changerDeLangue(choix: ChoixLangue): void {
  ecrireReglage(CLE_LANGUE, choix === "auto" ? null : choix);
  window.location.reload();
}

// Another window changed the stored choice: reload when this page would now
// speak another language.
export function suivreLaLangueDesAutresFenetres(): () => void {
  const ecouteur = (evenement: StorageEvent) => {
    if (evenement.key !== null && evenement.key !== CLE_LANGUE) return;
    if (langueDeLAppareil() !== langueCourante()) window.location.reload();
  };
  window.addEventListener("storage", ecouteur);
  return () => window.removeEventListener("storage", ecouteur);
}
