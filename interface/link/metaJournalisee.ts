// Meta keys that travel between devices, and how each kind splits into
// entries that merge one by one.

import type { ValeurJson } from "./operations";

export type GenreFusion = "carte" | "ensemble" | "entier";

export const META_JOURNALISEES: ReadonlyMap<string, GenreFusion> = new Map<string, GenreFusion>([
  ["docFiles", "carte"],
  ["carnetFiles", "carte"],
  ["deckDirs", "carte"],
  ["annote.projection", "carte"],
  ["suppressions", "carte"],
  ["docsAdoptesICloud", "carte"],
  ["fusionsArbo", "carte"],
  ["deckArchivesVues", "ensemble"],
  ["postitTypes", "entier"],
  ["surlignageTypes", "entier"],
  ["remarqueTypes", "entier"],
]);

export const ENTREE_ENTIERE = "*";

// Map keys that would reach an object's prototype machinery in code that
// copies maps carelessly; an entry under one of them is never taken in.
export const ENTREES_REFUSEES: ReadonlySet<string> = new Set(["__proto__", "constructor", "prototype"]);

export interface Entree {
  entree: string;
  valeur: ValeurJson;
}

type Carte = Record<string, ValeurJson>;

function enCarte(valeur: ValeurJson | undefined): Carte {
  return valeur !== null && typeof valeur === "object" && !Array.isArray(valeur) ? valeur : {};
}

function membres(valeur: ValeurJson | undefined): string[] {
  return Array.isArray(valeur) ? [...new Set(valeur.map((m) => String(m)))] : [];
}

function texteJson(valeur: ValeurJson | undefined): string {
  return JSON.stringify(valeur ?? null);
}

export function entreesChangees(
  genre: GenreFusion,
  ancien: ValeurJson | undefined,
  nouveau: ValeurJson | undefined,
): Entree[] {
  switch (genre) {
    case "entier":
      return texteJson(ancien) === texteJson(nouveau)
        ? []
        : [{ entree: ENTREE_ENTIERE, valeur: nouveau ?? null }];
    case "ensemble": {
      const avant = new Set(membres(ancien));
      const apres = membres(nouveau);
      const presents = new Set(apres);
      return [
        ...apres.filter((m) => !avant.has(m)).map((m) => ({ entree: m, valeur: true })),
        ...[...avant].filter((m) => !presents.has(m)).map((m) => ({ entree: m, valeur: null })),
      ];
    }
    case "carte": {
      const avant = enCarte(ancien);
      const apres = enCarte(nouveau);
      const entrees: Entree[] = [];
      for (const cle of Object.keys(apres)) {
        const v = apres[cle];
        const vAvant = Object.hasOwn(avant, cle) ? avant[cle] : undefined;
        if (JSON.stringify(v) !== JSON.stringify(vAvant)) entrees.push({ entree: cle, valeur: v ?? null });
      }
      for (const cle of Object.keys(avant)) {
        if (!Object.hasOwn(apres, cle)) entrees.push({ entree: cle, valeur: null });
      }
      return entrees;
    }
  }
}

// The entries of a value as if it had just been filled from empty.
export function entreesDe(genre: GenreFusion, valeur: ValeurJson | undefined): Entree[] {
  return entreesChangees(genre, genre === "carte" ? {} : genre === "ensemble" ? [] : null, valeur);
}

// The current value of one entry, as ties between devices compare it.
export function valeurDEntree(
  genre: GenreFusion,
  valeur: ValeurJson | undefined,
  entree: string,
): ValeurJson {
  switch (genre) {
    case "entier":
      return valeur ?? null;
    case "ensemble":
      return membres(valeur).includes(entree) ? true : null;
    case "carte": {
      const carte = enCarte(valeur);
      return Object.hasOwn(carte, entree) ? (carte[entree] ?? null) : null;
    }
  }
}

export function appliquerEntrees(
  genre: GenreFusion,
  valeur: ValeurJson | undefined,
  entrees: readonly Entree[],
): ValeurJson {
  switch (genre) {
    case "entier": {
      const derniere = entrees.at(-1);
      return derniere === undefined ? (valeur ?? null) : derniere.valeur;
    }
    case "ensemble": {
      const liste: ValeurJson[] = Array.isArray(valeur) ? [...valeur] : [];
      for (const { entree, valeur: v } of entrees) {
        const i = liste.findIndex((m) => String(m) === entree);
        if (v !== null && i < 0) liste.push(entree);
        if (v === null && i >= 0) {
          for (let j = liste.length - 1; j >= 0; j--) if (String(liste[j]) === entree) liste.splice(j, 1);
        }
      }
      return liste;
    }
    case "carte": {
      const carte = new Map(Object.entries(enCarte(valeur)));
      for (const { entree, valeur: v } of entrees) {
        if (v === null) carte.delete(entree);
        else carte.set(entree, v);
      }
      return Object.fromEntries(carte);
    }
  }
}

// Whether an entry received from another device may be taken in.
export function entreeAdmise(genre: GenreFusion, entree: string, valeur: ValeurJson): boolean {
  switch (genre) {
    case "entier":
      return entree === ENTREE_ENTIERE;
    case "ensemble":
      return valeur === true || valeur === null;
    case "carte":
      return !ENTREES_REFUSEES.has(entree);
  }
}
