// The queue of every deck, read in due order from the store's index: cards
// are visited earliest first and the walk stops as soon as both lists are
// full, so a large vault costs about what the queue holds rather than what
// the vault holds. Same rules as candidates + burying + the first-due cut.

import { estVivante, vivante, type CardRow, type DonneesCartes, type NoteRow } from "../lignes";
import { difficultyBand, type Tranche } from "../tranches";
import { cleInstant, type Instant } from "../temps";
import type { Candidat } from "./candidates";

export interface Parcours {
  cram: boolean;
  tranches: Set<Tranche> | null;
  present: Instant;
  enterrees: ReadonlySet<string>;
  noteesAujourdhui: ReadonlySet<string>;
  // One card per note, the one due first.
  uneParNote: boolean;
}

type Entree = { cle: string; ligne: CardRow };
type Donnees = Pick<DonneesCartes, "decks" | "notes" | "index">;

// The first position whose key is not below `cle`.
function debutDe(ordre: readonly Entree[], cle: string): number {
  let bas = 0;
  let haut = ordre.length;
  while (bas < haut) {
    const milieu = (bas + haut) >> 1;
    if (ordre[milieu]!.cle < cle) bas = milieu + 1;
    else haut = milieu;
  }
  return bas;
}

function avant(cleA: string, idA: string, cleB: string, idB: string): boolean {
  return cleA !== cleB ? cleA < cleB : idA < idB;
}

// The card alone, without its siblings: live, not suspended, in the bands,
// due unless cramming (`cle`: its due key).
function carteRetenue(carte: CardRow, cle: string, parcours: Parcours): boolean {
  if (!estVivante(carte) || carte.suspended === true) return false;
  if (!parcours.cram && cle > parcours.present.iso) return false;
  return !parcours.tranches || parcours.tranches.has(difficultyBand(carte));
}

// The card's note when the card is a candidate of the all-decks queue: its
// note and deck live, the note not set aside, and with one card per note,
// the note not rated today and this card the note's first candidate in due
// order (then id order), which its siblings tell.
function noteDuCandidat(
  donnees: Donnees,
  carte: CardRow,
  cle: string,
  parcours: Parcours,
): NoteRow | undefined {
  if (!carteRetenue(carte, cle, parcours)) return undefined;
  const note = vivante(donnees.notes, carte.note_id);
  if (!note || !vivante(donnees.decks, note.deck_id)) return undefined;
  if (parcours.enterrees.has(note.id)) return undefined;
  if (!parcours.uneParNote) return note;
  if (parcours.noteesAujourdhui.has(note.id)) return undefined;
  for (const soeur of donnees.index!.cartesDeLaNote(note.id)) {
    if (soeur === carte || soeur.note_id !== note.id) continue;
    const cleSoeur = cleInstant(soeur.due);
    if (avant(cleSoeur, soeur.id, cle, carte.id) && carteRetenue(soeur, cleSoeur, parcours)) return undefined;
  }
  return note;
}

// The first `n` candidates of one kind ("n" new, "r" the others), earliest
// first: the walk stops once it has them, or at the first card not due.
function premiersDuGenre(
  donnees: Donnees,
  ordre: readonly Entree[],
  genre: "n" | "r",
  parcours: Parcours,
  n: number,
): Candidat[] {
  const retenus: Candidat[] = [];
  for (let k = debutDe(ordre, genre); k < ordre.length && retenus.length < n; k++) {
    const { cle: cleGenre, ligne: carte } = ordre[k]!;
    if (cleGenre[0] !== genre) break;
    const cle = cleGenre.slice(1);
    if (!parcours.cram && cle > parcours.present.iso) break;
    const note = noteDuCandidat(donnees, carte, cle, parcours);
    if (note) retenus.push({ carte, note, cle });
  }
  return retenus;
}

// The queue of every deck, from the store's indexes: new cards and the
// others are each read in due order from where their kind starts, so neither
// list is held back by the other's cards.
export function premiersDusDeTousLesDecks(
  donnees: Donnees,
  parcours: Parcours,
  nbRevisions: number,
  nbNouvelles: number,
): { revisions: Candidat[]; nouvelles: Candidat[] } {
  const ordre = donnees.index!.cartesParGenreEtEcheance();
  return {
    revisions: nbRevisions > 0 ? premiersDuGenre(donnees, ordre, "r", parcours, nbRevisions) : [],
    nouvelles: nbNouvelles > 0 ? premiersDuGenre(donnees, ordre, "n", parcours, nbNouvelles) : [],
  };
}

// The exam mix over every deck: `n` candidates drawn uniformly, in random
// order, from the cards due (all cards when cramming). Positions of the due
// order are drawn without putting back (Fisher–Yates, with only the moved
// places remembered), and a drawn card that is no candidate is passed over:
// every candidate is then as likely as any other at each draw, as if the
// whole list of candidates had been shuffled, while a large vault costs
// about the draws the mix needs.
export function melangeDeTousLesDecks(
  donnees: Donnees,
  parcours: Parcours,
  n: number,
  aleatoire: () => number = Math.random,
): Candidat[] {
  const ordre = donnees.index!.cartesParEcheance();
  // Keys are canonical ISO text, "" first: the due cards are a prefix.
  const dues = parcours.cram ? ordre.length : debutDe(ordre, `${parcours.present.iso}\uffff`);
  const deplacees = new Map<number, number>();
  const tires: Candidat[] = [];
  for (let i = 0; i < dues && tires.length < n; i++) {
    const j = i + Math.floor(aleatoire() * (dues - i));
    const position = deplacees.get(j) ?? j;
    deplacees.set(j, deplacees.get(i) ?? i);
    const { cle, ligne: carte } = ordre[position]!;
    const note = noteDuCandidat(donnees, carte, cle, parcours);
    if (note) tires.push({ carte, note, cle });
  }
  return tires;
}
