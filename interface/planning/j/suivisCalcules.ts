// The followed courses as screens and the plan see them: what each one is
// (a document, a chapter or an item), its name, colour and passes, its next
// exam and the days moved by hand, and its schedule. Built from plain rows so
// the same reading serves the store and the benchmarks.

import type { Row } from "../../store/catalogue";
import { estUnJour, jourDeLInstant } from "../jours";
import { normaliserSequence, memeSequence } from "../sequencesJ";
import { etatDesJ, lireRessenti, type EtatJ, type PassageJ } from "./etatDesJ";

export type GenreDeCible = "poly" | "chapitre" | "item";

export interface SuiviCalcule {
  id: string;
  cible: GenreDeCible;
  cibleId: string | null;
  nom: string;
  sousTitre: string;
  subjectId: string | null;
  chapterId: string | null;
  couleur: string | null;
  sequence: number[];
  sequencePropre: boolean;
  passages: { rang: number; jour: string; ressenti: PassageJ["ressenti"] }[];
  examen: string | null;
  etat: EtatJ;
  introuvable: boolean;
}

// Live rows of the tables a followed course is read from.
export interface LignesDesJ {
  suivis: readonly Row[];
  passages: readonly Row[];
  documents: readonly Row[];
  chapters: readonly Row[];
  subjects: readonly Row[];
  docPasses: readonly Row[];
  evenements: readonly Row[];
  examens: readonly Row[];
  items: readonly Row[];
}

export const PASSAGES_DU_POLY = 6;
export const SANS_TITRE = "Sans titre";

export function genreDeCible(valeur: unknown): GenreDeCible {
  return valeur === "poly" || valeur === "chapitre" ? valeur : "item";
}

const texte = (v: unknown): string | null => (v === null || v === undefined || v === "" ? null : String(v));
const nombre = (v: unknown): number => {
  const n = Number(v);
  return Number.isFinite(n) ? n : 0;
};

function grouper(lignes: readonly Row[], cle: (l: Row) => string | null): Map<string, Row[]> {
  const groupes = new Map<string, Row[]>();
  for (const ligne of lignes) {
    const k = cle(ligne);
    if (k === null) continue;
    const groupe = groupes.get(k);
    if (groupe) groupe.push(ligne);
    else groupes.set(k, [ligne]);
  }
  return groupes;
}

// A J item's reference: the target id, ":" and the rank (split at the last colon).
export function lireReferenceJ(ref: unknown): { suiviId: string; rang: number } | null {
  if (typeof ref !== "string") return null;
  const i = ref.lastIndexOf(":");
  if (i <= 0) return null;
  const rang = Number(ref.slice(i + 1));
  return Number.isInteger(rang) && rang > 0 ? { suiviId: ref.slice(0, i), rang } : null;
}

export interface Lecteur {
  suivis(aujourdhui: string): SuiviCalcule[];
}

// Indexes the rows once; each target is then read in time proportional to
// its own passes.
export function lecteurDesJ(lignes: LignesDesJ, sequenceParDefaut: readonly number[]): Lecteur {
  const parDefaut = normaliserSequence([...sequenceParDefaut]);
  const documents = new Map(lignes.documents.map((l) => [l.id, l]));
  const chapters = new Map(lignes.chapters.map((l) => [l.id, l]));
  const subjects = new Map(lignes.subjects.map((l) => [l.id, l]));
  const passagesParSuivi = grouper(lignes.passages, (l) => texte(l.suivi_id));
  const rondsParDocument = grouper(lignes.docPasses, (l) => texte(l.document_id));
  const deplacesParSuivi = new Map<string, Map<number, string>>();
  for (const item of lignes.items) {
    if (item.kind !== "j" || item.pinned !== true) continue;
    const ref = lireReferenceJ(item.j_ref);
    const jour = typeof item.day === "string" ? item.day.slice(0, 10) : null;
    if (!ref || !estUnJour(jour)) continue;
    const deplaces = deplacesParSuivi.get(ref.suiviId) ?? new Map<number, string>();
    deplaces.set(ref.rang, jour);
    deplacesParSuivi.set(ref.suiviId, deplaces);
  }
  const examensParMatiere = new Map<string, string[]>();
  const noterExamen = (matiere: unknown, jour: string | null) => {
    const m = texte(matiere);
    if (m === null || !estUnJour(jour)) return;
    examensParMatiere.set(m, [...(examensParMatiere.get(m) ?? []), jour]);
  };
  for (const e of lignes.evenements)
    if (e.is_exam === true) noterExamen(e.subject_id, jourDeLInstant(e.starts_at));
  for (const e of lignes.examens)
    noterExamen(e.subject_id, typeof e.exam_date === "string" ? e.exam_date.slice(0, 10) : null);

  const nomDe = (table: Map<string, Row>, id: string | null) =>
    id === null ? null : texte(table.get(id)?.name);

  function suivi(ligne: Row, aujourdhui: string): SuiviCalcule {
    const cible = genreDeCible(ligne.cible_kind);
    const cibleId = cible === "item" ? null : texte(ligne.cible_id);
    const label = texte(ligne.label);
    const rangees = (passagesParSuivi.get(ligne.id) ?? []).filter((p) => estUnJour(p.done_on));
    const ressentiDuRang = new Map(rangees.map((p) => [nombre(p.rank), lireRessenti(p.ressenti)]));
    let nom: string | null = label;
    let subjectId = texte(ligne.subject_id);
    let chapterId: string | null = null;
    let sousTitre = "";
    let introuvable = false;
    let passages: PassageJ[];
    if (cible === "poly") {
      const doc = cibleId === null ? undefined : documents.get(cibleId);
      if (doc) {
        nom = texte(doc.title) ?? texte(doc.original_filename) ?? label;
        chapterId = texte(doc.chapter_id);
        subjectId =
          texte(doc.subject_id) ?? (chapterId === null ? null : texte(chapters.get(chapterId)?.subject_id));
        sousTitre = [nomDe(subjects, subjectId), nomDe(chapters, chapterId)]
          .filter((n) => n !== null)
          .join(" · ");
      } else introuvable = true;
      const ronds = [...(cibleId === null ? [] : (rondsParDocument.get(cibleId) ?? []))].sort(
        (a, b) => nombre(a.rank) - nombre(b.rank),
      );
      passages = ronds.flatMap((r) => {
        const jour = jourDeLInstant(r.done_at);
        const rang = nombre(r.rank);
        return jour === null ? [] : [{ rang, jour, ressenti: ressentiDuRang.get(rang) ?? null }];
      });
      if (ronds.length >= PASSAGES_DU_POLY)
        passages.push(...versPassages(rangees.filter((p) => nombre(p.rank) > PASSAGES_DU_POLY)));
    } else if (cible === "chapitre") {
      const chapitre = cibleId === null ? undefined : chapters.get(cibleId);
      if (chapitre) {
        nom = texte(chapitre.name);
        chapterId = chapitre.id;
        subjectId = texte(chapitre.subject_id);
        sousTitre = nomDe(subjects, subjectId) ?? "";
      } else introuvable = true;
      passages = versPassages(rangees);
    } else {
      sousTitre = nomDe(subjects, subjectId) ?? "";
      passages = versPassages(rangees);
    }
    const propre = Array.isArray(ligne.sequence) ? normaliserSequence(ligne.sequence) : null;
    const sequence = propre ?? parDefaut;
    const examen =
      subjectId === null
        ? null
        : ((examensParMatiere.get(subjectId) ?? []).filter((j) => j >= aujourdhui).sort()[0] ?? null);
    return {
      id: ligne.id,
      cible,
      cibleId,
      nom: nom ?? SANS_TITRE,
      sousTitre,
      subjectId,
      chapterId,
      couleur: subjectId === null ? null : texte(subjects.get(subjectId)?.color),
      sequence,
      sequencePropre: propre !== null && !memeSequence(propre, parDefaut),
      passages,
      examen,
      etat: etatDesJ(sequence, passages, aujourdhui, examen, deplacesParSuivi.get(ligne.id)),
      introuvable,
    };
  }

  return { suivis: (aujourdhui) => lignes.suivis.map((l) => suivi(l, aujourdhui)) };
}

function versPassages(lignes: readonly Row[]): PassageJ[] {
  return lignes
    .map((p) => ({ rang: nombre(p.rank), jour: String(p.done_on), ressenti: lireRessenti(p.ressenti) }))
    .sort((a, b) => a.rang - b.rang);
}
