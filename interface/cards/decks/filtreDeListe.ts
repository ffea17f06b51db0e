// The deck list's filter, chosen in the side navigation: all decks, those
// with due cards, those with a deadline, one subject, or no subject (none,
// or one that is not in the course tree).

import type { ResumeDeck } from "../magasin/decks";
import { aTraduire } from "../../src/lib/i18n/traduire";
import type { MatiereConnue } from "./sectionsDecks";

export type FiltreListe =
  | { genre: "tous" }
  | { genre: "dus" }
  | { genre: "butoir" }
  | { genre: "matiere"; id: string }
  | { genre: "sansMatiere" };

export const TOUS: FiltreListe = { genre: "tous" };

const memeFiltre = (a: FiltreListe, b: FiltreListe) =>
  a.genre === b.genre && (a.genre !== "matiere" || (b.genre === "matiere" && a.id === b.id));

// Choosing the active entry again returns to all decks.
export function choisirFiltre(actuel: FiltreListe, choisi: FiltreListe): FiltreListe {
  return memeFiltre(actuel, choisi) ? TOUS : choisi;
}

export function estActif(actuel: FiltreListe, entree: FiltreListe): boolean {
  return memeFiltre(actuel, entree);
}

const sansMatiereConnue = (deck: ResumeDeck, connues: ReadonlySet<string>) =>
  deck.subjectId === null || !connues.has(deck.subjectId);

export function appliquerFiltre(
  decks: readonly ResumeDeck[],
  filtre: FiltreListe,
  matieres: readonly MatiereConnue[],
  avecButoir: ReadonlySet<string>,
): ResumeDeck[] {
  const connues = new Set(matieres.map((m) => m.id));
  switch (filtre.genre) {
    case "tous":
      return [...decks];
    case "dus":
      return decks.filter((d) => d.due > 0);
    case "butoir":
      return decks.filter((d) => avecButoir.has(d.id));
    case "matiere":
      return decks.filter((d) => d.subjectId === filtre.id);
    case "sansMatiere":
      return decks.filter((d) => sansMatiereConnue(d, connues));
  }
}

// The panel's title after the filter; a subject that left the tree reads as all decks.
export function titreDuPanneau(filtre: FiltreListe, matieres: readonly MatiereConnue[]): string {
  switch (filtre.genre) {
    case "dus":
      return aTraduire("À réviser aujourd'hui");
    case "butoir":
      return aTraduire("Avec une date butoir");
    case "matiere":
      return matieres.find((m) => m.id === filtre.id)?.name ?? aTraduire("Mes decks");
    case "sansMatiere":
      return aTraduire("Sans matière");
    case "tous":
      return aTraduire("Mes decks");
  }
}

export interface EntreesDeNavigation {
  dues: number; // due cards of the decks that have some
  butoir: boolean; // some deck has a deadline
  matieres: { matiere: MatiereConnue; dues: number }[]; // subjects having decks, in tree order
  sansMatiere: { dues: number } | null; // decks without a known subject, when any
}

export function entreesDeNavigation(
  decks: readonly ResumeDeck[],
  matieres: readonly MatiereConnue[],
  avecButoir: ReadonlySet<string>,
): EntreesDeNavigation {
  const connues = new Set(matieres.map((m) => m.id));
  const dues = (liste: readonly ResumeDeck[]) => liste.reduce((s, d) => s + d.due, 0);
  const orphelins = decks.filter((d) => sansMatiereConnue(d, connues));
  return {
    dues: dues(decks.filter((d) => d.due > 0)),
    butoir: decks.some((d) => avecButoir.has(d.id)),
    matieres: matieres
      .map((matiere) => ({ matiere, decks: decks.filter((d) => d.subjectId === matiere.id) }))
      .filter((m) => m.decks.length > 0)
      .map(({ matiere, decks: liste }) => ({ matiere, dues: dues(liste) })),
    sansMatiere: orphelins.length > 0 ? { dues: dues(orphelins) } : null,
  };
}
