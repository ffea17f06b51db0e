// The deck chooser of the exam mix and the self-test: decks holding cards,
// grouped by subject in the order of the course tree, the decks without a
// known subject last; and what a group's box shows and does.

import type { AnneeArbre } from "../../library/arbreDesCours";
import type { ResumeDeck } from "../magasin/decks";
import { PALETTE_MATIERES } from "../decks/sectionsDecks";

export { SANS_MATIERE } from "../decks/sectionsDecks";

export interface DeckChoisissable {
  id: string;
  nom: string;
  cartes: number;
}

export interface GroupeDeDecks {
  // The subject's id, or "" for the decks without a known subject.
  cle: string;
  // "{subject} · {year} {semester}", or null for "Sans matière".
  titre: string | null;
  couleur: string | null;
  decks: DeckChoisissable[];
  cartes: number;
}

export type EtatDuGroupe = "plein" | "partiel" | "vide";

interface MatiereDuChoix {
  id: string;
  titre: string;
  couleur: string;
}

function matieresDansLOrdre(arbre: readonly AnneeArbre[]): MatiereDuChoix[] {
  return arbre.flatMap((annee) =>
    annee.semesters.flatMap((semestre) =>
      semestre.subjects.map((matiere, i) => ({
        id: matiere.id,
        titre: `${matiere.name} · ${annee.label} ${semestre.label}`,
        couleur: matiere.color ?? (PALETTE_MATIERES[i % PALETTE_MATIERES.length] as string),
      })),
    ),
  );
}

export function groupesDuChoix(decks: readonly ResumeDeck[], arbre: readonly AnneeArbre[]): GroupeDeDecks[] {
  const parMatiere = new Map<string, DeckChoisissable[]>();
  for (const deck of decks) {
    if (deck.total < 1) continue;
    const cle = deck.subjectId ?? "";
    const liste = parMatiere.get(cle) ?? [];
    liste.push({ id: deck.id, nom: deck.name, cartes: deck.total });
    parMatiere.set(cle, liste);
  }
  const groupe = (cle: string, titre: string | null, couleur: string | null): GroupeDeDecks => {
    const liste = parMatiere.get(cle) ?? [];
    parMatiere.delete(cle);
    return { cle, titre, couleur, decks: liste, cartes: liste.reduce((n, d) => n + d.cartes, 0) };
  };
  const groupes = matieresDansLOrdre(arbre)
    .filter((matiere) => parMatiere.has(matiere.id))
    .map((matiere) => groupe(matiere.id, matiere.titre, matiere.couleur));
  // What is left points to no subject of the tree.
  const orphelins = [...parMatiere.values()].flat();
  if (orphelins.length > 0)
    groupes.push({
      cle: "",
      titre: null,
      couleur: null,
      decks: orphelins,
      cartes: orphelins.reduce((n, d) => n + d.cartes, 0),
    });
  return groupes;
}

export function tousLesDecks(groupes: readonly GroupeDeDecks[]): DeckChoisissable[] {
  return groupes.flatMap((groupe) => groupe.decks);
}

export function etatDuGroupe(groupe: GroupeDeDecks, choisis: ReadonlySet<string>): EtatDuGroupe {
  const n = groupe.decks.filter((deck) => choisis.has(deck.id)).length;
  return n === 0 ? "vide" : n === groupe.decks.length ? "plein" : "partiel";
}

// A full group is cleared; a partial or empty one is filled.
export function basculerLeGroupe(groupe: GroupeDeDecks, choisis: ReadonlySet<string>): Set<string> {
  const suivants = new Set(choisis);
  const vider = etatDuGroupe(groupe, choisis) === "plein";
  for (const deck of groupe.decks) {
    if (vider) suivants.delete(deck.id);
    else suivants.add(deck.id);
  }
  return suivants;
}

export function basculerLeDeck(id: string, choisis: ReadonlySet<string>): Set<string> {
  const suivants = new Set(choisis);
  if (!suivants.delete(id)) suivants.add(id);
  return suivants;
}

// The chosen decks that can still be chosen, in the chooser's order, and
// their cards.
export function selection(
  groupes: readonly GroupeDeDecks[],
  choisis: ReadonlySet<string>,
): { ids: string[]; cartes: number } {
  const decks = tousLesDecks(groupes).filter((deck) => choisis.has(deck.id));
  return { ids: decks.map((deck) => deck.id), cartes: decks.reduce((n, d) => n + d.cartes, 0) };
}
