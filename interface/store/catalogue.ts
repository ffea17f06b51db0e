// The table catalogue: every table the interface keeps, in creation and
// loading order, with its own columns, its structured and boolean columns,
// and the values a row gets on its first write.

export type Valeur = null | boolean | number | string | Valeur[] | { [cle: string]: Valeur };

// A row: a flat record of column name to value. Rows loaded from a database
// written by a newer catalogue may carry extra columns.
export type Row = { id: string } & Record<string, Valeur | undefined>;

export interface TableSpec {
  readonly table: string;
  readonly order: number;
  readonly cols: readonly string[];
  readonly json: readonly string[];
  readonly bools: readonly string[];
  readonly appendOnly?: true;
}

export const BOOKKEEPING_COLUMNS = ["updated_at", "deleted_at", "row_version"] as const;

function spec(
  table: string,
  order: number,
  cols: string,
  options: { json?: string; bools?: string; appendOnly?: true } = {},
): TableSpec {
  const liste = (texte: string | undefined) => (texte ? texte.split(" ") : []);
  const entree: TableSpec = {
    table,
    order,
    cols: liste(cols),
    json: liste(options.json),
    bools: liste(options.bools),
    ...(options.appendOnly ? { appendOnly: true as const } : {}),
  };
  return Object.freeze(entree);
}

export const CATALOGUE: readonly TableSpec[] = Object.freeze([
  spec("academic_years", 1, "label start_date end_date position created_at"),
  spec("semesters", 2, "year_id label start_date end_date position"),
  spec("subjects", 3, "semester_id name color position"),
  spec("chapters", 4, "subject_id name position status created_at"),
  spec("doc_groups", 4.5, "chapter_id name session_date position collapsed created_at", {
    bools: "collapsed",
  }),
  spec(
    "documents",
    5,
    "chapter_id subject_id group_id title kind r2_key mime size_bytes original_filename page_count ocr position course_date imported_at",
  ),
  spec("doc_passes", 5.5, "document_id rank done_at minutes created_at"),
  spec("doc_annotations", 6, "document_id page kind geometry color body intent created_at", {
    json: "geometry",
  }),
  spec(
    "mistakes",
    7,
    "document_id subject_id chapter_id page title body excerpt status has_image image_r2_key created_at",
    { bools: "has_image" },
  ),
  spec(
    "doc_attachments",
    8,
    "document_id subject_id chapter_id kind label url r2_key mime size_bytes created_at",
  ),
  spec("decks", 9, "chapter_id subject_id name badge badge_couleur is_dynamic filter position created_at", {
    json: "filter",
    bools: "is_dynamic",
  }),
  spec("deck_deadlines", 9.6, "deck_id due_on cible_kind cible_id created_at"),
  spec(
    "study_config",
    9.5,
    "deck_id new_per_day reviews_per_day target_retention bury_siblings leech_threshold leech_action session_order created_at",
    { bools: "bury_siblings" },
  ),
  spec(
    "notes",
    10,
    "deck_id type fields source_document_id source_chunk_id notion_id ai_generated created_at",
    {
      json: "fields",
      bools: "ai_generated",
    },
  ),
  spec(
    "cards",
    11,
    "note_id template_index state due stability difficulty elapsed_days scheduled_days reps lapses last_review is_leech suspended created_at",
    { bools: "is_leech suspended" },
  ),
  spec("exams", 12, "subject_id title exam_date created_at"),
  spec("qcm_series", 12.4, "subject_id chapter_id title bareme feedback timer_sec position created_at", {
    json: "bareme",
  }),
  spec("qcm_questions", 12.5, "series_id prompt options explanation format position created_at", {
    json: "options",
  }),
  spec(
    "qcm_attempts",
    12.6,
    "series_id subject_id chapter_id mode title started_at finished_at score max_score correct_count question_count duration_ms created_at",
  ),
  spec(
    "qcm_answers",
    12.7,
    "attempt_id question_id note_id position prompt options selected is_correct points duration_ms created_at",
    { json: "options selected", bools: "is_correct" },
  ),
  spec("event_types", 13, "name color position created_at"),
  spec(
    "calendar_events",
    14,
    "title starts_at ends_at all_day is_exam subject_id type_id color location notes google_id created_at",
    { bools: "all_day is_exam" },
  ),
  spec(
    "study_plan_items",
    14.5,
    "day start_min chapter_id subject_id title kind reason priority estimated_min status done_at pinned j_ref created_at",
    { bools: "pinned" },
  ),
  spec("j_suivis", 14.7, "cible_kind cible_id label subject_id sequence created_at", { json: "sequence" }),
  spec("j_passages", 14.8, "suivi_id rank done_on ressenti created_at"),
  spec("j_reglages", 14.9, "sequence fusion created_at", { json: "sequence", bools: "fusion" }),
  spec("revision_windows", 14.6, "dow day start_min end_min closed created_at", { bools: "closed" }),
  spec("autotests", 15.5, "decks started_at finished_at total justes duration_ms created_at", {
    json: "decks",
  }),
  spec(
    "review_logs",
    15,
    "card_id rating state_before stability difficulty elapsed_days scheduled_days duration_ms reviewed_at",
    { appendOnly: true },
  ),
]);

export type TableName =
  | "academic_years"
  | "semesters"
  | "subjects"
  | "chapters"
  | "doc_groups"
  | "documents"
  | "doc_passes"
  | "doc_annotations"
  | "mistakes"
  | "doc_attachments"
  | "decks"
  | "deck_deadlines"
  | "study_config"
  | "notes"
  | "cards"
  | "exams"
  | "qcm_series"
  | "qcm_questions"
  | "qcm_attempts"
  | "qcm_answers"
  | "event_types"
  | "calendar_events"
  | "study_plan_items"
  | "j_suivis"
  | "j_passages"
  | "j_reglages"
  | "revision_windows"
  | "autotests"
  | "review_logs";

const PAR_NOM = new Map(CATALOGUE.map((entree) => [entree.table, entree]));

export function tableSpec(table: string): TableSpec | undefined {
  return PAR_NOM.get(table);
}

export function estTableDuCatalogue(table: string): table is TableName {
  return PAR_NOM.has(table);
}

// id, the table's own columns, then the bookkeeping columns.
const COLONNES = new Map(
  CATALOGUE.map((entree) => [entree.table, ["id", ...entree.cols, ...BOOKKEEPING_COLUMNS]]),
);

export function fullColumns(table: TableName): readonly string[] {
  return COLONNES.get(table) ?? [];
}

// Tables visited parents first (the `order` ranks).
export const CATALOGUE_PAR_RANG: readonly TableSpec[] = Object.freeze(
  [...CATALOGUE].sort((a, b) => a.order - b.order),
);

const VIDE = "";

export const FIRST_WRITE_DEFAULTS: Readonly<Record<TableName, Readonly<Record<string, Valeur>>>> = {
  academic_years: { label: VIDE, position: 0 },
  semesters: { label: VIDE, position: 0 },
  subjects: { name: VIDE, position: 0 },
  chapters: { name: VIDE, position: 0, status: "in_progress" },
  doc_groups: { name: VIDE, position: 0, collapsed: false },
  documents: { title: VIDE, kind: "pdf", ocr: "none", position: 0 },
  doc_passes: { rank: 1 },
  doc_annotations: { page: 1, kind: "surlignage", color: "#FDE68A" },
  mistakes: { title: VIDE, status: "a_voir", has_image: false },
  doc_attachments: { kind: "file", label: "Sans nom" },
  decks: { name: VIDE, is_dynamic: false, position: 0 },
  deck_deadlines: {},
  study_config: { bury_siblings: true, leech_threshold: 8, leech_action: "suspendre" },
  notes: {},
  cards: {},
  exams: {},
  qcm_series: {},
  qcm_questions: {},
  qcm_attempts: { mode: "serie", title: VIDE, score: 0, max_score: 0, correct_count: 0, question_count: 0 },
  qcm_answers: { position: 0, prompt: VIDE, options: [], selected: [], is_correct: false, points: 0 },
  event_types: { name: VIDE, color: "#3f51b5", position: 0 },
  calendar_events: { title: VIDE, all_day: false, is_exam: false },
  study_plan_items: {
    title: VIDE,
    kind: "revision",
    priority: 0,
    estimated_min: 15,
    status: "todo",
    pinned: false,
  },
  j_suivis: {},
  j_passages: {},
  j_reglages: {},
  revision_windows: { closed: false },
  autotests: {},
  review_logs: {},
};
