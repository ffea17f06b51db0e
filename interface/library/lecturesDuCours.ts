// What the library screens read from the store besides the tree: the card
// state of every subject, the documents of one subject by chapter, and the
// sibling a new name would denote.

import { vivantes } from "../store/ecriture";
import { equivalentExistant, libelleDe } from "../store/fusion";
import type { Row } from "../store/catalogue";
import { parPosition } from "../store/lectures";
import { lirePassagesParDocument, type Passage } from "./documents/passages";
import { etatsDesCartes, type EtatDesCartes } from "./etatDesCartes";
import type { NiveauArbre } from "./textesDuCours";

export function subjectCardStates(maintenant: Date = new Date()): Promise<Record<string, EtatDesCartes>> {
  const etats = etatsDesCartes(
    {
      subjects: vivantes("subjects"),
      chapters: vivantes("chapters"),
      decks: vivantes("decks"),
      notes: vivantes("notes"),
      cards: vivantes("cards"),
      documents: vivantes("documents"),
    },
    maintenant,
  );
  return Promise.resolve(Object.fromEntries(etats));
}

export interface DocumentDeMatiere {
  id: string;
  title: string;
  kind: string;
  pageCount: number | null;
  chapterId: string | null;
  // Its reading passes, by rank.
  passages: Passage[];
}

export interface DocumentsDeMatiere {
  // Chapter id → its documents, in their order.
  parGroupe: Record<string, DocumentDeMatiere[]>;
  // The subject's documents filed under no chapter of it.
  nonClasses: DocumentDeMatiere[];
}

const texte = (valeur: unknown) => (valeur === null || valeur === undefined ? "" : String(valeur));

function document(ligne: Row, passages: ReadonlyMap<string, Passage[]>): DocumentDeMatiere {
  const pages = Number(ligne.page_count);
  return {
    id: ligne.id,
    title: texte(ligne.title),
    kind: texte(ligne.kind),
    pageCount: ligne.page_count === null || !Number.isFinite(pages) ? null : pages,
    chapterId: texte(ligne.chapter_id) || null,
    passages: passages.get(ligne.id) ?? [],
  };
}

export function subjectDocuments(subjectId: string): Promise<DocumentsDeMatiere> {
  const chapitres = new Set(
    vivantes("chapters")
      .filter((c) => texte(c.subject_id) === subjectId)
      .map((c) => c.id),
  );
  const resultat: DocumentsDeMatiere = { parGroupe: {}, nonClasses: [] };
  const passages = lirePassagesParDocument();
  for (const ligne of parPosition(vivantes("documents"))) {
    const chapitre = texte(ligne.chapter_id);
    if (chapitres.has(chapitre)) (resultat.parGroupe[chapitre] ??= []).push(document(ligne, passages));
    else if (chapitre === "" && texte(ligne.subject_id) === subjectId)
      resultat.nonClasses.push(document(ligne, passages));
  }
  return Promise.resolve(resultat);
}

export interface EquivalentAvantCreation {
  niveau: "egal" | "probable";
  // The existing sibling's name.
  existant: string;
}

// Asked before creating, so that the screen can warn; the creation itself
// answers an "egal" sibling anyway.
export function equivalentAvantCreation(
  niveau: NiveauArbre,
  parentId: string | null,
  nom: string,
): EquivalentAvantCreation | null {
  const trouve = equivalentExistant(niveau, parentId, nom);
  if (!trouve || (trouve.niveau !== "egal" && trouve.niveau !== "probable")) return null;
  return { niveau: trouve.niveau, existant: libelleDe(niveau, trouve.ligne) };
}
