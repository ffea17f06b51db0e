// How the decks screen groups, filters and reorders decks: one section per
// subject of the course tree that holds decks (tree order), then the decks
// without a known subject; or one flat section.

import type { AnneeArbre } from "../../library/arbreDesCours";
import type { ResumeDeck } from "../magasin/decks";
import { aTraduire } from "../../src/lib/i18n/traduire";

export const SANS_MATIERE = aTraduire("Sans matière");
export const TOUS_LES_DECKS = aTraduire("Tous les decks");

export interface MatiereConnue {
  id: string;
  name: string;
  color: string; // the displayed colour
  groupe: string; // year · semester
}

export const PALETTE_MATIERES = [
  "#3f51b5",
  "#8e24aa",
  "#039be5",
  "#e67c73",
  "#f4511e",
  "#0b8043",
  "#d50000",
  "#7986cb",
] as const;

export interface Section {
  cle: string; // subject id, "sans" or "tous"
  nom: string;
  matiere: MatiereConnue | null;
  decks: ResumeDeck[];
}

export function matieresDeLArbre(arbre: readonly AnneeArbre[]): MatiereConnue[] {
  return arbre.flatMap((annee) =>
    annee.semesters.flatMap((semestre) =>
      semestre.subjects.map(({ id, name, color }, i) => ({
        id,
        name,
        color: color ?? (PALETTE_MATIERES[i % 8] as string),
        groupe: `${annee.label} · ${semestre.label}`,
      })),
    ),
  );
}

// Accents and case are ignored by the name filter.
export function sansAccents(texte: string): string {
  return texte.normalize("NFD").replace(/\p{M}/gu, "").toLowerCase().replace(/œ/g, "oe").replace(/æ/g, "ae");
}

export function filtrerParNom(decks: readonly ResumeDeck[], filtre: string): ResumeDeck[] {
  const cherche = sansAccents(filtre.trim());
  return cherche === "" ? [...decks] : decks.filter((deck) => sansAccents(deck.name).includes(cherche));
}

// While a deck is dragged every subject shows, so that it can be dropped there.
export function sections(
  decks: readonly ResumeDeck[],
  matieres: readonly MatiereConnue[],
  groupe: boolean,
  toutesLesMatieres = false,
): Section[] {
  if (!groupe) return [{ cle: "tous", nom: TOUS_LES_DECKS, matiere: null, decks: [...decks] }];
  const connues = new Set(matieres.map((m) => m.id));
  const resultat: Section[] = matieres
    .map((matiere) => ({
      cle: matiere.id,
      nom: matiere.name,
      matiere,
      decks: decks.filter((deck) => deck.subjectId === matiere.id),
    }))
    .filter((section) => toutesLesMatieres || section.decks.length > 0);
  const orphelins = decks.filter((deck) => deck.subjectId === null || !connues.has(deck.subjectId));
  if (orphelins.length > 0 || toutesLesMatieres)
    resultat.push({ cle: "sans", nom: SANS_MATIERE, matiere: null, decks: orphelins });
  return resultat;
}

// The dragged deck takes the target's place among its section's decks, the
// others shift; the section's new order is written back into the slots its
// decks held in the global order, which is returned whole.
export function reordonner(
  tous: readonly string[],
  section: readonly string[],
  deplace: string,
  cible: string,
): string[] {
  const depart = section.indexOf(deplace);
  const arrivee = section.indexOf(cible);
  if (depart < 0 || arrivee < 0 || depart === arrivee) return [...tous];
  const nouvelle = section.filter((id) => id !== deplace);
  nouvelle.splice(arrivee, 0, deplace);
  const membres = new Set(section);
  let suivant = 0;
  return tous.map((id) => (membres.has(id) ? (nouvelle[suivant++] as string) : id));
}
