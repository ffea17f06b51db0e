// Every interface text is written in French and is its own key; in English
// the dictionary gives the text, or the French key when it has none.

import { Fragment, createElement, type ReactNode } from "react";
import { ANGLAIS } from "./anglais";
import { langueCourante } from "./langue";
import { typographieFrancaise } from "./typographie";

export type Parametres = Record<string, string | number | null | undefined>;

const PLACEHOLDER = /\{(\w+)\}/g;

function texteDeLaLangue(texte: string): string {
  if (langueCourante() === "fr") return typographieFrancaise(texte);
  return ANGLAIS.get(texte) ?? texte;
}

function remplir(modele: string, parametres: Parametres): string {
  return modele.replace(PLACEHOLDER, (tel, nom: string) => {
    const valeur = parametres[nom];
    return valeur === undefined || valeur === null ? tel : String(valeur);
  });
}

export function traduire(texte: string, parametres: Parametres = {}): string {
  return remplir(texteDeLaLangue(texte), parametres);
}

// French keeps the singular for 0 and 1; English only for exactly one.
export function accorder(n: number, singulier: string, pluriel: string, parametres: Parametres = {}): string {
  const unSeul = langueCourante() === "fr" ? Math.abs(n) < 2 : Math.abs(n) === 1;
  return traduire(unSeul ? singulier : pluriel, { ...parametres, n });
}

// English entries may be qualified by a context, "contexte|texte", where
// one French word needs two translations.
export function traduireEnContexte(contexte: string, texte: string, parametres: Parametres = {}): string {
  if (langueCourante() === "en") {
    const qualifie = ANGLAIS.get(`${contexte}|${texte}`);
    if (qualifie !== undefined) return remplir(qualifie, parametres);
  }
  return traduire(texte, parametres);
}

// Placeholders replaced by interface elements (a link, a bold name…).
export function traduireAvecElements(texte: string, elements: Record<string, ReactNode>): ReactNode[] {
  const modele = texteDeLaLangue(texte);
  const morceaux: ReactNode[] = [];
  let debut = 0;
  for (const trouve of modele.matchAll(PLACEHOLDER)) {
    const nom = trouve[1] as string;
    if (!(nom in elements)) continue;
    if (trouve.index > debut) morceaux.push(modele.slice(debut, trouve.index));
    morceaux.push(createElement(Fragment, { key: `${nom}-${trouve.index}` }, elements[nom]));
    debut = trouve.index + trouve[0].length;
  }
  if (debut < modele.length) morceaux.push(modele.slice(debut));
  return morceaux;
}

function separation(message: string): { tete: string; reste: string } | null {
  for (const separateur of [" : ", ": "]) {
    const position = message.indexOf(separateur);
    if (position > 0) return { tete: message.slice(0, position), reste: message.slice(position) };
  }
  return null;
}

// Failure texts that carry values inside them ("« {} » n'est pas encore
// arrivé d'iCloud…"), as dictionary keys where "{}" stands for each value.
let modelesDEchec: { motif: RegExp; anglais: string }[] | null = null;

function modeles(): { motif: RegExp; anglais: string }[] {
  if (!modelesDEchec) {
    const echapper = (t: string) => t.replace(/[.*+?^${}()|[\]\\]/g, "\\$&");
    modelesDEchec = [...ANGLAIS]
      .filter(([fr]) => fr.includes("{}"))
      .map(([fr, anglais]) => ({
        motif: new RegExp(`^${fr.split("{}").map(echapper).join("(.+?)")}$`, "s"),
        anglais,
      }));
  }
  return modelesDEchec;
}

// Error messages (the host's among them) are French texts, often a known
// head followed by a detail: the head is translated, the detail kept; or a
// known text around values, which are kept in their places.
export function traduireErreur(message: string): string {
  if (langueCourante() === "fr" || ANGLAIS.has(message)) return traduire(message);
  const coupe = separation(message);
  if (coupe && ANGLAIS.has(coupe.tete)) {
    return `${traduire(coupe.tete)}: ${coupe.reste.replace(/^[\s:]+/, "")}`;
  }
  for (const { motif, anglais } of modeles()) {
    const trouve = motif.exec(message);
    if (trouve) {
      const valeurs = trouve.slice(1);
      return anglais.replace(/\{\}/g, () => valeurs.shift() ?? "");
    }
  }
  return message;
}

// Marks a French text kept in a table and translated where it is shown, so
// that the dictionary check finds it.
export function aTraduire<T extends string>(texte: T): T {
  return texte;
}
