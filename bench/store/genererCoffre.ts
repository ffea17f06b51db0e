// Fills a vault's database (already given its tables) with a synthetic
// student's data, straight through the `sqlite3` shell.

import { execFileSync } from "node:child_process";

export interface Taille {
  nom: string;
  notes: number;
  cartesParNote: number;
  logsParCarte: number;
  documents: number;
  chapitres: number;
  decks: number;
}

export const TAILLES: Record<string, Taille> = {
  moyen: {
    nom: "moyen",
    notes: 20_000,
    cartesParNote: 2,
    logsParCarte: 10,
    documents: 2_000,
    chapitres: 400,
    decks: 400,
  },
  grand: {
    nom: "grand",
    notes: 100_000,
    cartesParNote: 2,
    logsParCarte: 5,
    documents: 10_000,
    chapitres: 2_000,
    decks: 2_000,
  },
};

const suite = (n: number) =>
  `WITH RECURSIVE s(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM s WHERE i + 1 < ${n})`;
const horodatage = (expr: string) =>
  `strftime('%Y-%m-%dT%H:%M:%fZ', '2025-09-01', '+' || (${expr}) || ' minutes')`;

// Ids shaped like the app's own (random UUIDs, 36 characters), yet found
// again from the row's rank: the table's letter code and the rank in hex.
// Short ids would not show what a real vault costs: longer texts to carry,
// but each one a fresh string to the JSON parser, where short ones are
// looked up in its table of known strings.
const CODES: Record<string, number> = {
  a: 1,
  s: 2,
  m: 3,
  c: 4,
  d: 5,
  an: 6,
  k: 7,
  n: 8,
  cd: 9,
  r: 10,
};
const idSql = (prefixe: string, expr: string) =>
  `printf('%08x-%04x-4%03x-8%03x-%012x', ((${expr}) * 2654435761) % 4294967296, ${CODES[prefixe]}, (${expr}) % 4096, ((${expr}) / 4096) % 4096, ${expr})`;

export function idSynthetique(prefixe: string, i: number): string {
  const hex = (n: number, l: number) => n.toString(16).padStart(l, "0");
  const code = CODES[prefixe];
  if (code === undefined) throw new Error(`préfixe inconnu ${prefixe}`);
  return `${hex(Number((BigInt(i) * 2654435761n) % 4294967296n), 8)}-${hex(code, 4)}-4${hex(i % 4096, 3)}-8${hex(Math.floor(i / 4096) % 4096, 3)}-${hex(i, 12)}`;
}

// Memory-state figures as FSRS leaves them: doubles with all their digits.
const reel = (expr: string, diviseur: number, base: number) =>
  `(${base} + ((${expr}) * 7919 % 100003) / ${diviseur}.0)`;

export function genererCoffre(fichier: string, t: Taille): void {
  const cartes = t.notes * t.cartesParNote;
  const sql = `
PRAGMA journal_mode = WAL;
BEGIN;
${suite(5)} INSERT INTO academic_years (id, label, position, created_at, updated_at) SELECT ${idSql("a", "i")}, 'Année ' || i, i, ${horodatage("i")}, ${horodatage("i")} FROM s;
${suite(10)} INSERT INTO semesters (id, year_id, label, position, updated_at) SELECT ${idSql("s", "i")}, ${idSql("a", "i / 2")}, 'S' || i, i, ${horodatage("i")} FROM s;
${suite(60)} INSERT INTO subjects (id, semester_id, name, color, position, updated_at) SELECT ${idSql("m", "i")}, ${idSql("s", "i % 10")}, 'Matière ' || i, '#3f51b5', i, ${horodatage("i")} FROM s;
${suite(t.chapitres)} INSERT INTO chapters (id, subject_id, name, position, status, created_at, updated_at) SELECT ${idSql("c", "i")}, ${idSql("m", "i % 60")}, 'Chapitre ' || i, i, 'in_progress', ${horodatage("i")}, ${horodatage("i")} FROM s;
${suite(t.documents)} INSERT INTO documents (id, chapter_id, subject_id, title, kind, mime, size_bytes, original_filename, page_count, ocr, position, imported_at, updated_at) SELECT ${idSql("d", "i")}, ${idSql("c", `i % ${t.chapitres}`)}, ${idSql("m", `(i % ${t.chapitres}) % 60`)}, 'Poly ' || i, 'pdf', 'application/pdf', 100000 + i, 'poly-' || i || '.pdf', 20, 'none', i, ${horodatage("i")}, ${horodatage("i")} FROM s;
${suite(t.documents * 3)} INSERT INTO doc_annotations (id, document_id, page, kind, geometry, color, body, created_at, updated_at) SELECT ${idSql("an", "i")}, ${idSql("d", "i / 3")}, 1 + i % 20, 'surlignage', '{"x":0.1,"y":0.2,"w":0.5,"h":0.03}', '#FDE68A', 'remarque ' || i, ${horodatage("i")}, ${horodatage("i")} FROM s;
${suite(t.decks)} INSERT INTO decks (id, chapter_id, name, is_dynamic, position, created_at, updated_at) SELECT ${idSql("k", "i")}, ${idSql("c", `i % ${t.chapitres}`)}, 'Deck ' || i, 0, i, ${horodatage("i")}, ${horodatage("i")} FROM s;
${suite(t.notes)} INSERT INTO notes (id, deck_id, type, fields, ai_generated, created_at, updated_at) SELECT ${idSql("n", "i")}, ${idSql("k", `i % ${t.decks}`)}, 'basic_reversed', '{"front":"Question numéro ' || i || ' sur le cours","back":"Réponse détaillée ' || i || '","extra":""}', 0, ${horodatage("i")}, ${horodatage("i")} FROM s;
${suite(cartes)} INSERT INTO cards (id, note_id, template_index, state, due, stability, difficulty, elapsed_days, scheduled_days, reps, lapses, last_review, is_leech, suspended, created_at, updated_at) SELECT ${idSql("cd", "i")}, ${idSql("n", `i / ${t.cartesParNote}`)}, i % ${t.cartesParNote}, 'review', ${horodatage("i % 100000")}, ${reel("i", 37, 0.5)}, ${reel("i + 1", 11113, 1)}, 3, 12, 4, 0, ${horodatage("i % 90000")}, 0, 0, ${horodatage("i")}, ${horodatage("i")} FROM s;
${suite(cartes * t.logsParCarte)} INSERT INTO review_logs (id, card_id, rating, state_before, stability, difficulty, elapsed_days, scheduled_days, duration_ms, reviewed_at, updated_at) SELECT ${idSql("r", "i")}, ${idSql("cd", `i / ${t.logsParCarte}`)}, 1 + i % 4, 'review', ${reel("i", 37, 0.5)}, ${reel("i + 1", 11113, 1)}, 3, 10, 8000, ${horodatage("i % 500000")}, ${horodatage("i % 500000")} FROM s;
COMMIT;
PRAGMA wal_checkpoint(TRUNCATE);
`;
  execFileSync("sqlite3", [fichier], {
    input: sql,
    stdio: ["pipe", "ignore", "inherit"],
  });
}
