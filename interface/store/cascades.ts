// Deleting a course-tree node or a deck with what depends on it. A cascade
// is one bulk write and one change event, however many rows it touches.

import { localDB } from "./localDB";
import { enMasse, removeRow, vivantes, writeRow, type Patch } from "./ecriture";
import { enregistrerSuppression } from "./suppressions";

export type TableArborescence = "academic_years" | "semesters" | "subjects" | "chapters";

const texte = (valeur: unknown) => (valeur === null || valeur === undefined ? null : String(valeur));

function enfants(table: string, colonne: string, parents: Set<string>): string[] {
  return vivantes(table)
    .filter((ligne) => {
      const parent = texte(ligne[colonne]);
      return parent !== null && parents.has(parent);
    })
    .map((ligne) => ligne.id);
}

export async function removeTreeCascade(table: TableArborescence, id: string): Promise<void> {
  const annees = new Set<string>();
  const semestres = new Set<string>();
  const matieres = new Set<string>();
  const chapitres = new Set<string>();
  const depart = { academic_years: annees, semesters: semestres, subjects: matieres, chapters: chapitres }[
    table
  ];
  if (!depart) throw new Error(`table d'arborescence inconnue : ${String(table)}`);
  depart.add(String(id));
  for (const s of enfants("semesters", "year_id", annees)) semestres.add(s);
  for (const m of enfants("subjects", "semester_id", semestres)) matieres.add(m);
  for (const c of enfants("chapters", "subject_id", matieres)) chapitres.add(c);

  await enMasse(async () => {
    for (const t of ["documents", "decks"]) {
      for (const ligne of vivantes(t)) {
        const patch: Patch = {};
        const chapitre = texte(ligne.chapter_id);
        const matiere = texte(ligne.subject_id);
        if (chapitre !== null && chapitres.has(chapitre)) patch.chapter_id = null;
        if (matiere !== null && matieres.has(matiere)) patch.subject_id = null;
        if (Object.keys(patch).length > 0) await writeRow(t, ligne.id, patch);
      }
    }
    for (const t of ["exams", "calendar_events"]) {
      for (const ligne of vivantes(t)) {
        const matiere = texte(ligne.subject_id);
        if (matiere !== null && matieres.has(matiere)) await writeRow(t, ligne.id, { subject_id: null });
      }
    }
    for (const [t, ids] of [
      ["chapters", chapitres],
      ["subjects", matieres],
      ["semesters", semestres],
      ["academic_years", annees],
    ] as const) {
      for (const cible of ids) await removeRow(t, cible);
    }
  });
}

export async function removeDeckCascade(deckId: string): Promise<void> {
  const deck = String(deckId);
  // Deleted-marked notes go too: they belong to the deck all the same.
  const notes = new Set(
    localDB
      .getAllSync("notes")
      .filter((note) => texte(note.deck_id) === deck)
      .map((note) => note.id),
  );
  await enMasse(async () => {
    enregistrerSuppression(deck, "decks");
    await removeRow("decks", deck);
    for (const note of notes) {
      enregistrerSuppression(note, "notes", deck);
      await removeRow("notes", note);
    }
    for (const carte of localDB.getAllSync("cards")) {
      const note = texte(carte.note_id);
      if (note !== null && notes.has(note)) await removeRow("cards", carte.id);
    }
    // A date set on the deck goes with it; dates set on an exam, a chapter
    // or a subject stay.
    for (const echeance of localDB.getAllSync("deck_deadlines")) {
      const cible = texte(echeance.cible_kind);
      const surLeDeck =
        cible === "deck" ? texte(echeance.cible_id) === deck : texte(echeance.deck_id) === deck;
      if (surLeDeck) await removeRow("deck_deadlines", echeance.id);
    }
  });
}
