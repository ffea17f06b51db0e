// Rows no screen can reach any more (orphans), their removal, and moving
// notes to another deck.

import { isDesktop, vaultExists } from "../hote/commandesHote";
import type { Row, Valeur } from "../store/catalogue";
import { enMasse, removeRow, vivante, vivantes, writeRow } from "../store/ecriture";
import { localDB } from "../store/localDB";
import { removeFlashNote } from "../cards/magasin/notesFlash";
import { aTraduire } from "../src/lib/i18n/traduire";
import { texteDErreur } from "../hote/texteDErreur";

export interface DocumentInvisible {
  id: string;
  title: string;
  size: number | null;
  fichierPresent: boolean;
}
export interface NoteInvisible {
  id: string;
  type: string;
  cartes: string[];
  medias: string[];
}
export interface NoeudInvisible {
  table: "semesters" | "subjects" | "chapters";
  id: string;
  nom: string;
  raison: "semestre sans année" | "matière sans semestre" | "chapitre sans matière";
}
export interface Invisibles {
  documents: DocumentInvisible[];
  notes: NoteInvisible[];
  noeuds: NoeudInvisible[];
  totalCartes: number;
  total: number;
}

const CLE_FICHIERS_DOCUMENTS = "docFiles";
const vide = (valeur: unknown) => valeur === null || valeur === undefined || valeur === "";

function clesDeMedias(fields: Valeur | undefined): string[] {
  const cles = new Set<string>();
  const parcourir = (valeur: Valeur | undefined) => {
    if (typeof valeur === "string") {
      for (const trouve of valeur.matchAll(/data-mkey\s*=\s*(?:"([^"]*)"|'([^']*)')/g)) {
        const cle = trouve[1] ?? trouve[2];
        if (cle) cles.add(cle);
      }
    } else if (Array.isArray(valeur)) valeur.forEach(parcourir);
    else if (typeof valeur === "object" && valeur !== null) Object.values(valeur).forEach(parcourir);
  };
  if (typeof fields === "object" && fields !== null && !Array.isArray(fields)) {
    const image = fields.imageKey;
    if (typeof image === "string" && image !== "") cles.add(image);
  }
  parcourir(fields);
  return [...cles];
}

async function cheminsDesDocuments(): Promise<Record<string, string>> {
  const valeur = await localDB.getMeta(CLE_FICHIERS_DOCUMENTS);
  const chemins: Record<string, string> = {};
  if (typeof valeur === "object" && valeur !== null && !Array.isArray(valeur))
    for (const [id, rel] of Object.entries(valeur))
      if (typeof rel === "string" && rel !== "") chemins[id] = rel;
  return chemins;
}

async function fichierPresent(rel: string | undefined): Promise<boolean> {
  if (!rel) return false;
  if (!isDesktop()) return true;
  try {
    return await vaultExists(rel);
  } catch {
    return false;
  }
}

function nomDe(ligne: Row): string {
  const nom = ligne.name ?? ligne.label;
  return typeof nom === "string" ? nom : "";
}

export async function findInvisible(): Promise<Invisibles> {
  const chemins = await cheminsDesDocuments();
  const documents: DocumentInvisible[] = [];
  for (const doc of vivantes("documents")) {
    if (!vide(doc.subject_id) || !vide(doc.chapter_id)) continue;
    documents.push({
      id: doc.id,
      title: typeof doc.title === "string" ? doc.title : "",
      size: typeof doc.size_bytes === "number" ? doc.size_bytes : null,
      fichierPresent: await fichierPresent(chemins[doc.id]),
    });
  }
  const cartesParNote = new Map<string, string[]>();
  for (const carte of vivantes("cards")) {
    const note = String(carte.note_id ?? "");
    cartesParNote.set(note, [...(cartesParNote.get(note) ?? []), carte.id]);
  }
  const notes: NoteInvisible[] = vivantes("notes")
    .filter((note) => !vivante("decks", note.deck_id as string | null))
    .map((note) => ({
      id: note.id,
      type: String(note.type ?? ""),
      cartes: cartesParNote.get(note.id) ?? [],
      medias: clesDeMedias(note.fields),
    }));
  const noeuds: NoeudInvisible[] = [];
  const orphelins = [
    ["semesters", "year_id", "academic_years", aTraduire("semestre sans année")],
    ["subjects", "semester_id", "semesters", aTraduire("matière sans semestre")],
    ["chapters", "subject_id", "subjects", aTraduire("chapitre sans matière")],
  ] as const;
  for (const [table, colonne, parent, raison] of orphelins)
    for (const ligne of vivantes(table))
      if (!vivante(parent, ligne[colonne] as string | null))
        noeuds.push({ table, id: ligne.id, nom: nomDe(ligne), raison });
  const totalCartes = notes.reduce((somme, note) => somme + note.cartes.length, 0);
  return { documents, notes, noeuds, totalCartes, total: documents.length + notes.length + noeuds.length };
}

// The removers of documents and card images belong to the document and
// image modules; the purge is given them.
export interface ServicesPurge {
  deleteDocument(id: string): Promise<unknown>;
  supprimerImage(cle: string): Promise<unknown>;
}
export interface BilanPurge {
  documents: number;
  notes: number;
  noeuds: number;
  cartes: number;
  medias: number;
  echecs: { quoi: string; pourquoi: string }[];
}

const TYPES_DE_NOEUD = {
  semesters: aTraduire("semestre"),
  subjects: aTraduire("matière"),
  chapters: aTraduire("chapitre"),
} as const;

export async function purgeInvisible(liste: Invisibles, services: ServicesPurge): Promise<BilanPurge> {
  const bilan: BilanPurge = { documents: 0, notes: 0, noeuds: 0, cartes: 0, medias: 0, echecs: [] };
  const tenter = async (quoi: string, action: () => Promise<unknown>) => {
    try {
      await action();
      return true;
    } catch (raison) {
      bilan.echecs.push({ quoi, pourquoi: texteDErreur(raison) });
      return false;
    }
  };
  await enMasse(async () => {
    for (const doc of liste.documents)
      if (await tenter(doc.title || doc.id, () => services.deleteDocument(doc.id))) bilan.documents += 1;
    for (const noeud of liste.noeuds)
      if (
        await tenter(`${TYPES_DE_NOEUD[noeud.table]} « ${noeud.nom} »`, () =>
          removeRow(noeud.table, noeud.id),
        )
      )
        bilan.noeuds += 1;
    for (const note of liste.notes) {
      for (const cle of note.medias)
        if (await tenter(`image ${cle}`, () => services.supprimerImage(cle))) bilan.medias += 1;
      if (await tenter(`note ${note.id}`, () => removeFlashNote(note.id))) {
        bilan.notes += 1;
        bilan.cartes += note.cartes.length;
      }
    }
  });
  return bilan;
}

export async function reattachNotes(noteIds: readonly string[], deckId: string): Promise<number> {
  if (!vivante("decks", deckId)) throw new Error("Deck de destination inexistant.");
  let deplacees = 0;
  await enMasse(async () => {
    for (const id of noteIds) {
      if (!localDB.getSync("notes", String(id))) continue;
      await writeRow("notes", String(id), { deck_id: deckId });
      deplacees += 1;
    }
  });
  return deplacees;
}
