// Reading passes: each time the student declares having read a document
// once more, a row of `doc_passes`. Only the first six count.

import type { Row } from "../../store/catalogue";
import { enMasse, removeRow, vivantes, writeRow } from "../../store/ecriture";
import { nouvelId } from "../../store/identifiants";
import { texteOuNul } from "../../store/lectures";

export const PASSAGES_MAX = 6;

export interface Passage {
  id: string;
  documentId: string;
  rank: number;
  doneAt: string;
  minutes: number | null;
}

const rang = (ligne: Row) => {
  const valeur = Number(ligne.rank);
  return Number.isFinite(valeur) ? valeur : 0;
};

function versPassage(ligne: Row): Passage {
  const minutes = ligne.minutes === null || ligne.minutes === undefined ? null : Number(ligne.minutes);
  return {
    id: ligne.id,
    documentId: String(ligne.document_id ?? ""),
    rank: rang(ligne),
    doneAt: String(ligne.done_at ?? ""),
    minutes: minutes !== null && Number.isFinite(minutes) ? minutes : null,
  };
}

const lignesDuDocument = (id: string) =>
  vivantes("doc_passes")
    .filter((ligne) => texteOuNul(ligne.document_id) === String(id))
    .sort((a, b) => rang(a) - rang(b));

export function lirePassages(id: string): Passage[] {
  return lignesDuDocument(id).map(versPassage);
}

export function lirePassagesParDocument(): Map<string, Passage[]> {
  const parDocument = new Map<string, Passage[]>();
  for (const ligne of vivantes("doc_passes")) {
    const passage = versPassage(ligne);
    parDocument.set(passage.documentId, [...(parDocument.get(passage.documentId) ?? []), passage]);
  }
  for (const passages of parDocument.values()) passages.sort((a, b) => a.rank - b.rank);
  return parDocument;
}

const borne = (n: number) => Math.min(PASSAGES_MAX, Math.max(0, Math.trunc(Number.isFinite(n) ? n : 0)));

// Brings the count up to `n`; the reading time goes on the last pass made.
export async function poserPassages(
  id: string,
  n: number,
  minutes: number | null,
  doneAt?: string,
): Promise<number> {
  const existantes = lignesDuDocument(id);
  const cible = borne(n);
  if (cible <= existantes.length) return 0;
  const quand = doneAt ?? new Date().toISOString();
  const premierRang = Math.max(existantes.length, ...existantes.map(rang)) + 1;
  const nombre = cible - existantes.length;
  await enMasse(async () => {
    for (let k = 0; k < nombre; k++) {
      const dernier = k === nombre - 1;
      await writeRow("doc_passes", nouvelId(), {
        document_id: String(id),
        rank: premierRang + k,
        done_at: quand,
        minutes: dernier && minutes !== null && Number.isFinite(minutes) ? Math.trunc(minutes) : null,
      });
    }
  });
  return nombre;
}

async function retirer(lignes: Row[]): Promise<number> {
  if (lignes.length === 0) return 0;
  await enMasse(async () => {
    for (const ligne of lignes) await removeRow("doc_passes", ligne.id);
  });
  return lignes.length;
}

export function retirerPassagesAuDela(id: string, n: number): Promise<number> {
  const seuil = Math.max(0, Math.trunc(Number.isFinite(n) ? n : 0));
  return retirer(lignesDuDocument(id).filter((ligne) => rang(ligne) > seuil));
}

export function oublierPassages(id: string): Promise<number> {
  return retirer(lignesDuDocument(id));
}
