// Series and their questions in this window's store.

import type { Row, Valeur } from "../../store/catalogue";
import { enMasse, removeRow, vivante, vivantes, writeRow, type Patch } from "../../store/ecriture";
import { nouvelId } from "../../store/identifiants";
import { estPrete } from "../options";
import {
  lireQuestion,
  lireSerie,
  TABLE_QUESTIONS,
  TABLE_SERIES,
  trierLesSeries,
  type Question,
  type Serie,
} from "../lignes";
import {
  colonnesDeQuestion,
  colonnesDeSerie,
  positionSuivante,
  type ChangementDeQuestion,
  type ChangementDeSerie,
  type ReglagesDeSerie,
} from "../redaction";

const enPatch = (colonnes: Record<string, unknown>): Patch => colonnes as Record<string, Valeur>;

export function listSeries(): Serie[] {
  return trierLesSeries(vivantes(TABLE_SERIES).map(lireSerie));
}

export function getSerie(id: string): Serie | undefined {
  const ligne = vivante(TABLE_SERIES, id);
  return ligne ? lireSerie(ligne) : undefined;
}

function lignesDeQuestions(serieId: string): Row[] {
  return vivantes(TABLE_QUESTIONS).filter((q) => q.series_id === serieId);
}

export function listQuestions(serieId: string): Question[] {
  return lignesDeQuestions(serieId)
    .map(lireQuestion)
    .sort((a, b) => a.position - b.position);
}

export interface Comptes {
  total: number;
  pretes: number;
}

export function countsPerSeries(): Map<string, Comptes> {
  const comptes = new Map<string, Comptes>();
  for (const ligne of vivantes(TABLE_QUESTIONS)) {
    const q = lireQuestion(ligne);
    const c = comptes.get(q.serieId) ?? { total: 0, pretes: 0 };
    c.total += 1;
    if (estPrete(q)) c.pretes += 1;
    comptes.set(q.serieId, c);
  }
  return comptes;
}

export async function createSeries(titre: string, reglages: ReglagesDeSerie = {}): Promise<Serie> {
  const position = positionSuivante(vivantes(TABLE_SERIES).map((s) => lireSerie(s).position));
  const ligne = await writeRow(
    TABLE_SERIES,
    nouvelId(),
    enPatch({
      subject_id: null,
      chapter_id: null,
      bareme: null,
      feedback: "end",
      timer_sec: 0,
      ...colonnesDeSerie({ ...reglages, titre }),
      position,
    }),
  );
  return lireSerie(ligne);
}

export async function updateSeries(id: string, changement: ChangementDeSerie): Promise<void> {
  if (!vivante(TABLE_SERIES, id)) return;
  await writeRow(TABLE_SERIES, id, enPatch(colonnesDeSerie(changement)));
}

// Its questions go, then the series; its copies stay.
export async function deleteSeries(id: string): Promise<void> {
  await enMasse(async () => {
    for (const q of lignesDeQuestions(id)) await removeRow(TABLE_QUESTIONS, q.id);
    await removeRow(TABLE_SERIES, id);
  });
}

export async function addQuestion(serieId: string, question: ChangementDeQuestion = {}): Promise<Question> {
  const position =
    question.position ?? positionSuivante(lignesDeQuestions(serieId).map((q) => lireQuestion(q).position));
  const ligne = await writeRow(
    TABLE_QUESTIONS,
    nouvelId(),
    enPatch({
      series_id: serieId,
      prompt: "",
      options: [],
      explanation: "",
      format: null,
      ...colonnesDeQuestion({ ...question, position }),
    }),
  );
  return lireQuestion(ligne);
}

export async function updateQuestion(id: string, changement: ChangementDeQuestion): Promise<void> {
  if (!vivante(TABLE_QUESTIONS, id)) return;
  await writeRow(TABLE_QUESTIONS, id, enPatch(colonnesDeQuestion(changement)));
}

export async function deleteQuestion(id: string): Promise<void> {
  await removeRow(TABLE_QUESTIONS, id);
}

// The copy goes right after the original; every later question moves down.
export async function duplicateQuestion(id: string): Promise<Question | undefined> {
  const ligne = vivante(TABLE_QUESTIONS, id);
  if (!ligne) return undefined;
  const original = lireQuestion(ligne);
  return enMasse(async () => {
    for (const q of listQuestions(original.serieId))
      if (q.position > original.position) await writeRow(TABLE_QUESTIONS, q.id, { position: q.position + 1 });
    return addQuestion(original.serieId, { ...original, position: original.position + 1 });
  });
}

export async function reorderQuestions(ids: readonly string[]): Promise<void> {
  await enMasse(async () => {
    for (const [position, id] of ids.entries())
      if (vivante(TABLE_QUESTIONS, id)) await writeRow(TABLE_QUESTIONS, id, { position });
  });
}

export async function duplicateSeries(id: string): Promise<Serie | undefined> {
  const serie = getSerie(id);
  if (!serie) return undefined;
  return enMasse(async () => {
    const copie = await createSeries(`${serie.titre} (copie)`, {
      subjectId: serie.subjectId,
      chapterId: serie.chapterId,
      bareme: serie.bareme,
      feedback: serie.feedback,
      timerSec: serie.timerSec,
    });
    for (const q of listQuestions(id)) await addQuestion(copie.id, q);
    return copie;
  });
}
