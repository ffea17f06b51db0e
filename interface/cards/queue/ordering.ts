// The order in which a session serves its cards.

import type { OrdreSeance } from "../settings";
import type { Candidat } from "./candidates";

export type Aleatoire = () => number;

// Fisher–Yates, stopped after `n` draws: the first `n` places hold a uniform
// random selection in uniform random order.
export function melanger<T>(liste: T[], aleatoire: Aleatoire = Math.random, n = liste.length): T[] {
  const fin = Math.min(n, liste.length - 1);
  for (let i = 0; i < fin; i++) {
    const j = i + Math.floor(aleatoire() * (liste.length - i));
    [liste[i], liste[j]] = [liste[j]!, liste[i]!];
  }
  return liste;
}

function comparer(a: string | number, b: string | number): number {
  return a < b ? -1 : a > b ? 1 : 0;
}

// "redaction": in the order the notes were written, then a note's cards in
// template order.
export function ordreDeRedaction(a: Candidat, b: Candidat): number {
  const creeA = a.note.created_at ?? a.carte.created_at ?? "";
  const creeB = b.note.created_at ?? b.carte.created_at ?? "";
  return (
    comparer(creeA, creeB) ||
    comparer(a.note.id, b.note.id) ||
    comparer(a.carte.template_index ?? 0, b.carte.template_index ?? 0)
  );
}

export function ordonnerSeance(liste: Candidat[], ordre: OrdreSeance, aleatoire?: Aleatoire): Candidat[] {
  return ordre === "redaction" ? liste.sort(ordreDeRedaction) : melanger(liste, aleatoire);
}
