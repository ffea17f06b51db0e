// The addresses the choosers open, and what the self-test run reads from
// its own: deck ids joined by commas, and a batch size.

import { TAILLE_PAR_DEFAUT } from "./tirage";

export const TAILLE_MIN = 1;
export const TAILLE_MAX = 500;

// Sizes typed in a chooser stay within 1…500; anything unreadable keeps the
// previous value.
export function tailleSaisie(saisie: string, precedente: number): number {
  const n = Math.floor(Number(saisie));
  if (saisie.trim() === "" || !Number.isFinite(n)) return precedente;
  return Math.min(TAILLE_MAX, Math.max(TAILLE_MIN, n));
}

function requete(deckIds: readonly string[], taille: number): string {
  return `decks=${deckIds.map(encodeURIComponent).join(",")}&size=${taille}`;
}

export function adresseDuMix(deckIds: readonly string[], taille: number): string {
  return `/flashcards/mix?${requete(deckIds, taille)}`;
}

export function adresseDeLaSeance(deckIds: readonly string[], taille: number): string {
  return `/flashcards/autotest/seance?${requete(deckIds, taille)}`;
}

export const ADRESSE_HISTORIQUE = "/flashcards/autotest?onglet=historique";

export function parametresDeLaSeance(parametres: URLSearchParams): { deckIds: string[]; taille: number } {
  const deckIds = (parametres.get("decks") ?? "")
    .split(",")
    .map((id) => id.trim())
    .filter((id) => id !== "");
  const brute = (parametres.get("size") ?? "").trim();
  const lue = Math.floor(Number(brute));
  const taille = brute === "" || !Number.isFinite(lue) ? TAILLE_PAR_DEFAUT : lue;
  return { deckIds, taille: Math.max(1, taille) };
}
