// A review session's state and the gestures that change it, as plain
// functions: each takes the state and answers the next one. The screen runs
// the store calls around them.

import type { QueueItem } from "../queue/items";
import type { UndoRecord } from "../rating";

export type EntreeAnnulation =
  | { kind: "review"; position: number; noteId: string; undo: UndoRecord }
  | { kind: "suspend"; position: number; item: QueueItem }
  // `indices`: where each removed card stood, so undo puts it back there.
  | { kind: "enterrer"; position: number; noteId: string; items: QueueItem[]; indices: number[] };

export type Flash =
  | { genre: "misDeCote" }
  | { genre: "suspendue" }
  | { genre: "enterree"; n: number }
  | { genre: "supprimee"; n: number }
  | { genre: "suppressionEchouee" }
  | { genre: "noteAnnulee" }
  | { genre: "remiseEnCirculation" }
  | { genre: "deterree" };

export interface Seance {
  file: readonly QueueItem[];
  position: number;
  reponseVisible: boolean;
  saisie: string;
  // Every card fetched in this session: none comes twice.
  dejaVues: ReadonlySet<string>;
  epuisee: boolean;
  cram: boolean;
  sansEnterrement: boolean;
  notees: number;
  carteMontreeA: number;
  debut: number;
  annulations: readonly EntreeAnnulation[];
  flash: Flash | null;
  // Indexes of the current card's context fields that are open.
  contextesOuverts: ReadonlySet<number>;
  // True once the first batch has arrived.
  chargee: boolean;
}

export const RESTE_AVANT_NOUVEAU_LOT = 8;

export function nouvelleSeance(maintenant: number): Seance {
  return {
    file: [],
    position: 0,
    reponseVisible: false,
    saisie: "",
    dejaVues: new Set(),
    epuisee: false,
    cram: false,
    sansEnterrement: false,
    notees: 0,
    carteMontreeA: maintenant,
    debut: maintenant,
    annulations: [],
    flash: null,
    contextesOuverts: new Set(),
    chargee: false,
  };
}

export function carteCourante(seance: Seance): QueueItem | undefined {
  return seance.file[seance.position];
}

// Past the last card with nothing more to fetch: "Terminé".
export function estTerminee(seance: Seance): boolean {
  return seance.chargee && seance.epuisee && seance.position >= seance.file.length;
}

// The next fetch is fresh (it replaces the queue) or further (it appends).
export function recevoirLot(
  seance: Seance,
  lot: readonly QueueItem[],
  frais: boolean,
  options: { partiels: boolean },
  maintenant: number,
): Seance {
  const dejaVues = frais ? new Set<string>() : new Set(seance.dejaVues);
  const nouveaux = lot.filter((item) => !dejaVues.has(item.cardId));
  for (const item of nouveaux) dejaVues.add(item.cardId);
  const epuisee = nouveaux.length === 0 || seance.cram || options.partiels;
  if (frais) {
    return {
      ...seance,
      file: nouveaux,
      position: 0,
      reponseVisible: false,
      saisie: "",
      contextesOuverts: new Set(),
      carteMontreeA: maintenant,
      dejaVues,
      epuisee,
      chargee: true,
    };
  }
  // A learner waiting past the last card starts the next one's timer now.
  const attendait = seance.position >= seance.file.length;
  return {
    ...seance,
    file: [...seance.file, ...nouveaux],
    dejaVues,
    epuisee,
    chargee: true,
    ...(attendait && nouveaux.length > 0 ? { carteMontreeA: maintenant } : {}),
  };
}

// Whether to fetch more now (never while a fetch runs): 8 cards or fewer
// left, the current one included.
export function fautIlUnAutreLot(seance: Seance, lotEnCours: boolean): boolean {
  return (
    seance.chargee &&
    !seance.epuisee &&
    !lotEnCours &&
    seance.file.length - seance.position <= RESTE_AVANT_NOUVEAU_LOT
  );
}

// "Réviser à nouveau" / "Remélanger": every card may come again.
export function reviserANouveau(seance: Seance): Seance {
  return { ...seance, dejaVues: new Set(), cram: true, notees: 0, epuisee: false };
}

// "Les réviser quand même": the count of ratings is kept.
export function sansEnterrement(seance: Seance): Seance {
  return { ...seance, sansEnterrement: true, dejaVues: new Set(), epuisee: false };
}

function carteSuivante(seance: Seance, maintenant: number): Seance {
  return {
    ...seance,
    reponseVisible: false,
    saisie: "",
    contextesOuverts: new Set(),
    carteMontreeA: maintenant,
    flash: null,
  };
}

export function reveler(seance: Seance): Seance {
  return carteCourante(seance) ? { ...seance, reponseVisible: true } : seance;
}

// Moves on at once; the rating's entry is pushed when the store answers.
export function apresNote(seance: Seance, maintenant: number): Seance {
  return { ...carteSuivante(seance, maintenant), notees: seance.notees + 1, position: seance.position + 1 };
}

export function noteEnregistree(
  seance: Seance,
  position: number,
  noteId: string,
  undo: UndoRecord,
  misDeCote: boolean,
): Seance {
  return {
    ...seance,
    annulations: [...seance.annulations, { kind: "review", position, noteId, undo }],
    flash: misDeCote ? { genre: "misDeCote" } : seance.flash,
  };
}

export function mettreDeCote(seance: Seance, maintenant: number): Seance {
  const item = carteCourante(seance);
  if (!item) return seance;
  const file = seance.file.filter((_, i) => i !== seance.position);
  return {
    ...carteSuivante(seance, maintenant),
    file,
    annulations: [...seance.annulations, { kind: "suspend", position: seance.position, item }],
    flash: { genre: "suspendue" },
  };
}

// The note's cards from the current position on.
function retirerLaNote(
  seance: Seance,
  noteId: string,
): { file: QueueItem[]; items: QueueItem[]; indices: number[] } {
  const file: QueueItem[] = [];
  const items: QueueItem[] = [];
  const indices: number[] = [];
  seance.file.forEach((item, i) => {
    if (i >= seance.position && item.noteId === noteId) {
      items.push(item);
      indices.push(i);
    } else file.push(item);
  });
  return { file, items, indices };
}

export function enterrer(seance: Seance, maintenant: number): Seance {
  const courante = carteCourante(seance);
  if (!courante) return seance;
  const { file, items, indices } = retirerLaNote(seance, courante.noteId);
  return {
    ...carteSuivante(seance, maintenant),
    file,
    annulations: [
      ...seance.annulations,
      { kind: "enterrer", position: seance.position, noteId: courante.noteId, items, indices },
    ],
    flash: { genre: "enterree", n: items.length },
  };
}

function concerneLaNote(entree: EntreeAnnulation, noteId: string, cartes: ReadonlySet<string>): boolean {
  if (entree.kind === "suspend") return entree.item.noteId === noteId || cartes.has(entree.item.cardId);
  if (entree.kind === "review") return entree.noteId === noteId || cartes.has(entree.undo.cardId);
  return entree.noteId === noteId;
}

// `cartesDeLaNote`: the note's live cards in the store, which the flash
// counts (with sibling burying, the queue holds only one of them).
export function supprimerLaNote(
  seance: Seance,
  noteId: string,
  cartesDeLaNote: readonly string[],
  maintenant: number,
): Seance {
  const { file } = retirerLaNote(seance, noteId);
  const cartes = new Set(cartesDeLaNote);
  return {
    ...carteSuivante(seance, maintenant),
    file,
    annulations: seance.annulations.filter((entree) => !concerneLaNote(entree, noteId, cartes)),
    flash: { genre: "supprimee", n: Math.max(1, cartesDeLaNote.length) },
  };
}

export function suppressionEchouee(seance: Seance): Seance {
  return { ...seance, flash: { genre: "suppressionEchouee" } };
}

function inserer<T>(liste: readonly T[], index: number, element: T): T[] {
  const copie = [...liste];
  copie.splice(Math.min(Math.max(0, index), copie.length), 0, element);
  return copie;
}

// Takes the last entry back; the caller runs the store's side of it.
export function annuler(
  seance: Seance,
  maintenant: number,
): { seance: Seance; entree: EntreeAnnulation } | null {
  const entree = seance.annulations.at(-1);
  if (!entree) return null;
  const base: Seance = {
    ...seance,
    annulations: seance.annulations.slice(0, -1),
    position: Math.min(entree.position, seance.file.length),
    reponseVisible: false,
    saisie: "",
    contextesOuverts: new Set(),
    carteMontreeA: maintenant,
  };
  if (entree.kind === "review") {
    return {
      seance: {
        ...base,
        notees: Math.max(0, seance.notees - 1),
        reponseVisible: true,
        flash: { genre: "noteAnnulee" },
      },
      entree,
    };
  }
  if (entree.kind === "suspend") {
    const file = inserer(seance.file, entree.position, entree.item);
    return {
      seance: { ...base, file, position: file.indexOf(entree.item), flash: { genre: "remiseEnCirculation" } },
      entree,
    };
  }
  let file: QueueItem[] = [...seance.file];
  entree.items.forEach((item, i) => (file = inserer(file, entree.indices[i] ?? entree.position, item)));
  return {
    seance: {
      ...base,
      file,
      position: Math.min(entree.position, Math.max(0, file.length - 1)),
      flash: { genre: "deterree" },
    },
    entree,
  };
}

export function basculerContexte(seance: Seance, index: number): Seance {
  const ouverts = new Set(seance.contextesOuverts);
  if (ouverts.has(index)) ouverts.delete(index);
  else ouverts.add(index);
  return { ...seance, contextesOuverts: ouverts };
}

// "revealContext": every field opens, or all close when all are open.
export function basculerTousLesContextes(seance: Seance, combien: number): Seance {
  const tousOuverts = combien > 0 && seance.contextesOuverts.size >= combien;
  return {
    ...seance,
    contextesOuverts: tousOuverts ? new Set() : new Set(Array.from({ length: combien }, (_, i) => i)),
  };
}

export function saisir(seance: Seance, saisie: string): Seance {
  return { ...seance, saisie };
}
