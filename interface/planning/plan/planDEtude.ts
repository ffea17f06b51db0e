// The study plan over this window's store: items read for a range with
// their chapter's card workload, ticked, moved (which pins them) or
// removed; and the availability windows.

import type { Row } from "../../store/catalogue";
import { appliquerEcritures, type Ecriture } from "../../store/appliquerEcritures";
import { removeRow, vivante, vivantes, writeRow } from "../../store/ecriture";
import { nouvelId } from "../../store/identifiants";
import {
  chargeVide,
  compterCarte,
  itemAffiche,
  ordreDuPlan,
  type ChargeDeCartes,
  type ItemDuPlan,
} from "./itemsDuPlan";
import type { Disponibilites, Fenetre } from "./fenetres";
import { decocher } from "../j/methodeDesJ";

const texte = (v: unknown): string | null => (v === null || v === undefined || v === "" ? null : String(v));

// Workload per chapter: a card counts for its deck's chapter, else its
// note's source document's chapter.
function chargesParChapitre(maintenant: number): Map<string, ChargeDeCartes> {
  const decks = new Map(vivantes("decks").map((d) => [d.id, d]));
  const documents = new Map(vivantes("documents").map((d) => [d.id, d]));
  const chapitreDeNote = new Map<string, string>();
  for (const note of vivantes("notes")) {
    const deck = decks.get(String(note.deck_id ?? ""));
    if (!deck) continue;
    const chapitre =
      texte(deck.chapter_id) ?? texte(documents.get(String(note.source_document_id ?? ""))?.chapter_id);
    if (chapitre) chapitreDeNote.set(note.id, chapitre);
  }
  const charges = new Map<string, ChargeDeCartes>();
  for (const carte of vivantes("cards")) {
    if (carte.suspended === true) continue;
    const chapitre = chapitreDeNote.get(String(carte.note_id ?? ""));
    if (!chapitre) continue;
    const charge = charges.get(chapitre) ?? chargeVide();
    compterCarte(charge, carte, maintenant);
    charges.set(chapitre, charge);
  }
  return charges;
}

export function lireItems(
  du: string,
  au: string,
  maintenant: Date = new Date(),
  options: { sansJ?: boolean; flashcards?: boolean } = {},
): ItemDuPlan[] {
  const flashcards = options.flashcards ?? true;
  const charges = flashcards ? chargesParChapitre(maintenant.getTime()) : new Map<string, ChargeDeCartes>();
  const couleurs = new Map(vivantes("subjects").map((s) => [s.id, texte(s.color)]));
  return vivantes("study_plan_items")
    .filter((l) => {
      const jour = String(l.day ?? "").slice(0, 10);
      return jour >= du && jour <= au && !(options.sansJ && l.kind === "j");
    })
    .map((l) => {
      const chapitre = texte(l.chapter_id);
      const cartes = flashcards && chapitre ? (charges.get(chapitre) ?? chargeVide()) : null;
      return itemAffiche(l, cartes, couleurs.get(String(l.subject_id ?? "")) ?? null, flashcards);
    })
    .sort(ordreDuPlan);
}

export async function cocherItem(id: string, fait: boolean): Promise<void> {
  if (!vivante("study_plan_items", id)) return;
  await writeRow("study_plan_items", id, {
    status: fait ? "done" : "todo",
    done_at: fait ? new Date().toISOString() : null,
  });
}

export async function deplacerItem(id: string, jour: string, debut: number | null): Promise<void> {
  if (!vivante("study_plan_items", id)) return;
  await writeRow("study_plan_items", id, { day: jour, start_min: debut, pinned: true });
}

export function supprimerItem(id: string): Promise<void> {
  return removeRow("study_plan_items", id);
}

// ---- Availability windows

const estRegle = (l: Row) => texte(l.day) === null && Number.isInteger(Number(l.dow)) && l.dow !== null;

function versFenetre(l: Row): Fenetre {
  return { debut: Number(l.start_min ?? 0), fin: Number(l.end_min ?? 0), fermee: l.closed === true };
}

export function disponibilites(): Disponibilites {
  const parJourDeSemaine = new Map<number, Fenetre>();
  const parDate = new Map<string, Fenetre>();
  for (const l of vivantes("revision_windows")) {
    const jour = texte(l.day);
    if (jour !== null) parDate.set(jour.slice(0, 10), versFenetre(l));
    else if (estRegle(l)) parJourDeSemaine.set(Number(l.dow), versFenetre(l));
  }
  return { parJourDeSemaine, parDate, declarees: parJourDeSemaine.size + parDate.size > 0 };
}

const patchDe = (f: Fenetre) => ({ start_min: f.debut, end_min: f.fin, closed: f.fermee });

export async function poserFenetreHebdomadaire(dow: number, f: Fenetre): Promise<void> {
  const existante = vivantes("revision_windows").find((l) => estRegle(l) && Number(l.dow) === dow);
  await writeRow("revision_windows", existante?.id ?? nouvelId(), { dow, day: null, ...patchDe(f) });
}

export async function poserFenetreDuJour(jour: string, f: Fenetre): Promise<void> {
  const existante = vivantes("revision_windows").find((l) => texte(l.day)?.slice(0, 10) === jour);
  await writeRow("revision_windows", existante?.id ?? nouvelId(), { dow: null, day: jour, ...patchDe(f) });
}

function retirer(lignes: Row[]): Promise<void> {
  return appliquerEcritures(
    lignes.map((l): Ecriture => ({ kind: "delete", table: "revision_windows", id: l.id })),
  );
}

export const retirerFenetreHebdomadaire = (dow: number) =>
  retirer(vivantes("revision_windows").filter((l) => estRegle(l) && Number(l.dow) === dow));

export const retirerFenetreDuJour = (jour: string) =>
  retirer(vivantes("revision_windows").filter((l) => texte(l.day)?.slice(0, 10) === jour));

// A click on an item's tick in the calendar: a done J item is unticked by
// undoing its course's last pass (when it is that pass); a J item not done
// asks for the feeling in its course's bubble; any other item toggles.
export async function cocherDepuisLeCalendrier(item: ItemDuPlan): Promise<"bulle" | "fait"> {
  if (item.genre === "j") {
    if (!item.fait) return "bulle";
    if (item.jRef !== null) await decocher(item.jRef);
    return "fait";
  }
  await cocherItem(item.id, !item.fait);
  return "fait";
}
