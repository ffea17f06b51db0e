// Row makers for the tables that grow large (reviews, cards, notes,
// annotations…). A load makes hundreds of thousands of rows: an object
// literal with its keys written out is made in one step, and its allocation
// site soon places such rows straight among long-lived objects, where a copy
// of a template filled key by key is made young and then moved, row by row.
// Each maker gives what `decoderLigne` gives: the same keys in the same
// order (the host's, sorted by name) and the same decoding. It serves only a
// read whose columns are exactly its own; any other read goes the generic way.

import type { Row, TableName, Valeur } from "./catalogue";

// The words of a space-separated list, as a union of string types.
type Mots<S extends string> = S extends `${infer Premier} ${infer Reste}` ? Premier | Mots<Reste> : S;

export type Listes = Readonly<Record<string, readonly Valeur[]>>;

export interface Constructeur {
  // The columns it serves, in the host's order, joined by commas.
  readonly colonnes: string;
  // Row r of the read, whose values come column by column.
  faire(listes: Listes, r: number): Row;
}

function constructeur<const S extends string>(
  colonnes: S,
  faire: (listes: Readonly<Record<Mots<S>, readonly Valeur[]>>, r: number) => Row,
): Constructeur {
  return { colonnes: colonnes.split(" ").join(","), faire: faire as Constructeur["faire"] };
}

function booleen(valeur: Valeur | undefined): Valeur {
  if (valeur === undefined) return null;
  return typeof valeur === "number" ? valeur !== 0 : valeur;
}

function jsonLu(valeur: Valeur | undefined): Valeur {
  if (valeur === undefined) return null;
  if (typeof valeur !== "string") return valeur;
  try {
    return JSON.parse(valeur) as Valeur;
  } catch {
    return valeur;
  }
}

function texteId(valeur: Valeur | undefined): string {
  return typeof valeur === "string" ? valeur : String(valeur ?? "");
}

export const CONSTRUCTEURS: Partial<Record<TableName, Constructeur>> = {
  review_logs: constructeur(
    "card_id deleted_at difficulty duration_ms elapsed_days id rating reviewed_at row_version scheduled_days stability state_before updated_at",
    (l, r) => ({
      card_id: l.card_id[r],
      deleted_at: l.deleted_at[r],
      difficulty: l.difficulty[r],
      duration_ms: l.duration_ms[r],
      elapsed_days: l.elapsed_days[r],
      id: texteId(l.id[r]),
      rating: l.rating[r],
      reviewed_at: l.reviewed_at[r],
      row_version: l.row_version[r],
      scheduled_days: l.scheduled_days[r],
      stability: l.stability[r],
      state_before: l.state_before[r],
      updated_at: l.updated_at[r],
    }),
  ),
  cards: constructeur(
    "created_at deleted_at difficulty due elapsed_days id is_leech lapses last_review note_id reps row_version scheduled_days stability state suspended template_index updated_at",
    (l, r) => ({
      created_at: l.created_at[r],
      deleted_at: l.deleted_at[r],
      difficulty: l.difficulty[r],
      due: l.due[r],
      elapsed_days: l.elapsed_days[r],
      id: texteId(l.id[r]),
      is_leech: booleen(l.is_leech[r]),
      lapses: l.lapses[r],
      last_review: l.last_review[r],
      note_id: l.note_id[r],
      reps: l.reps[r],
      row_version: l.row_version[r],
      scheduled_days: l.scheduled_days[r],
      stability: l.stability[r],
      state: l.state[r],
      suspended: booleen(l.suspended[r]),
      template_index: l.template_index[r],
      updated_at: l.updated_at[r],
    }),
  ),
  notes: constructeur(
    "ai_generated created_at deck_id deleted_at fields id notion_id row_version source_chunk_id source_document_id type updated_at",
    (l, r) => ({
      ai_generated: booleen(l.ai_generated[r]),
      created_at: l.created_at[r],
      deck_id: l.deck_id[r],
      deleted_at: l.deleted_at[r],
      fields: jsonLu(l.fields[r]),
      id: texteId(l.id[r]),
      notion_id: l.notion_id[r],
      row_version: l.row_version[r],
      source_chunk_id: l.source_chunk_id[r],
      source_document_id: l.source_document_id[r],
      type: l.type[r],
      updated_at: l.updated_at[r],
    }),
  ),
  doc_annotations: constructeur(
    "body color created_at deleted_at document_id geometry id intent kind page row_version updated_at",
    (l, r) => ({
      body: l.body[r],
      color: l.color[r],
      created_at: l.created_at[r],
      deleted_at: l.deleted_at[r],
      document_id: l.document_id[r],
      geometry: jsonLu(l.geometry[r]),
      id: texteId(l.id[r]),
      intent: l.intent[r],
      kind: l.kind[r],
      page: l.page[r],
      row_version: l.row_version[r],
      updated_at: l.updated_at[r],
    }),
  ),
  documents: constructeur(
    "chapter_id course_date deleted_at group_id id imported_at kind mime ocr original_filename page_count position r2_key row_version size_bytes subject_id title updated_at",
    (l, r) => ({
      chapter_id: l.chapter_id[r],
      course_date: l.course_date[r],
      deleted_at: l.deleted_at[r],
      group_id: l.group_id[r],
      id: texteId(l.id[r]),
      imported_at: l.imported_at[r],
      kind: l.kind[r],
      mime: l.mime[r],
      ocr: l.ocr[r],
      original_filename: l.original_filename[r],
      page_count: l.page_count[r],
      position: l.position[r],
      r2_key: l.r2_key[r],
      row_version: l.row_version[r],
      size_bytes: l.size_bytes[r],
      subject_id: l.subject_id[r],
      title: l.title[r],
      updated_at: l.updated_at[r],
    }),
  ),
  doc_passes: constructeur(
    "created_at deleted_at document_id done_at id minutes rank row_version updated_at",
    (l, r) => ({
      created_at: l.created_at[r],
      deleted_at: l.deleted_at[r],
      document_id: l.document_id[r],
      done_at: l.done_at[r],
      id: texteId(l.id[r]),
      minutes: l.minutes[r],
      rank: l.rank[r],
      row_version: l.row_version[r],
      updated_at: l.updated_at[r],
    }),
  ),
  qcm_questions: constructeur(
    "created_at deleted_at explanation format id options position prompt row_version series_id updated_at",
    (l, r) => ({
      created_at: l.created_at[r],
      deleted_at: l.deleted_at[r],
      explanation: l.explanation[r],
      format: l.format[r],
      id: texteId(l.id[r]),
      options: jsonLu(l.options[r]),
      position: l.position[r],
      prompt: l.prompt[r],
      row_version: l.row_version[r],
      series_id: l.series_id[r],
      updated_at: l.updated_at[r],
    }),
  ),
  qcm_answers: constructeur(
    "attempt_id created_at deleted_at duration_ms id is_correct note_id options points position prompt question_id row_version selected updated_at",
    (l, r) => ({
      attempt_id: l.attempt_id[r],
      created_at: l.created_at[r],
      deleted_at: l.deleted_at[r],
      duration_ms: l.duration_ms[r],
      id: texteId(l.id[r]),
      is_correct: booleen(l.is_correct[r]),
      note_id: l.note_id[r],
      options: jsonLu(l.options[r]),
      points: l.points[r],
      position: l.position[r],
      prompt: l.prompt[r],
      question_id: l.question_id[r],
      row_version: l.row_version[r],
      selected: jsonLu(l.selected[r]),
      updated_at: l.updated_at[r],
    }),
  ),
  study_plan_items: constructeur(
    "chapter_id created_at day deleted_at done_at estimated_min id j_ref kind pinned priority reason row_version start_min status subject_id title updated_at",
    (l, r) => ({
      chapter_id: l.chapter_id[r],
      created_at: l.created_at[r],
      day: l.day[r],
      deleted_at: l.deleted_at[r],
      done_at: l.done_at[r],
      estimated_min: l.estimated_min[r],
      id: texteId(l.id[r]),
      j_ref: l.j_ref[r],
      kind: l.kind[r],
      pinned: booleen(l.pinned[r]),
      priority: l.priority[r],
      reason: l.reason[r],
      row_version: l.row_version[r],
      start_min: l.start_min[r],
      status: l.status[r],
      subject_id: l.subject_id[r],
      title: l.title[r],
      updated_at: l.updated_at[r],
    }),
  ),
  j_passages: constructeur(
    "created_at deleted_at done_on id rank ressenti row_version suivi_id updated_at",
    (l, r) => ({
      created_at: l.created_at[r],
      deleted_at: l.deleted_at[r],
      done_on: l.done_on[r],
      id: texteId(l.id[r]),
      rank: l.rank[r],
      ressenti: l.ressenti[r],
      row_version: l.row_version[r],
      suivi_id: l.suivi_id[r],
      updated_at: l.updated_at[r],
    }),
  ),
};
