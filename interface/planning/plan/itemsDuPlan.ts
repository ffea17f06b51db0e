// A study plan item as the screens show it: its day and hour, what it
// revises, the card workload of its chapter and its subject's colour, with
// the few adjustments its kind calls for.

import type { Row } from "../../store/catalogue";
import { difficultyBand, type Tranche } from "../../cards/tranches";
import { aTraduire, traduire } from "../../src/lib/i18n/traduire";

export interface ChargeDeCartes {
  total: number;
  vues: number;
  nouvelles: number;
  dues: number;
  retard: number;
  parTranche: Record<Tranche, number>;
}

export interface ItemDuPlan {
  id: string;
  jour: string;
  debut: number | null;
  epinglee: boolean;
  cartes: ChargeDeCartes | null;
  chapterId: string | null;
  subjectId: string | null;
  titre: string;
  genre: string;
  raison: string | null;
  minutes: number;
  fait: boolean;
  faitLe: string | null;
  jRef: string | null;
  couleur: string | null;
}

const UN_JOUR_MS = 86_400_000;
const texte = (v: unknown): string | null => (v === null || v === undefined ? null : String(v));

export function chargeVide(): ChargeDeCartes {
  return {
    total: 0,
    vues: 0,
    nouvelles: 0,
    dues: 0,
    retard: 0,
    parTranche: { nouvelle: 0, facile: 0, moyenne: 0, difficile: 0, tres_difficile: 0 },
  };
}

// One live, non-suspended card counted into its chapter's workload.
export function compterCarte(charge: ChargeDeCartes, carte: Row, maintenant: number): void {
  charge.total += 1;
  const nouvelle = carte.state === "new" || !carte.last_review;
  const echeance = typeof carte.due === "string" ? Date.parse(carte.due) : Number.NaN;
  if (nouvelle) {
    charge.nouvelles += 1;
    charge.dues += 1;
  } else {
    charge.vues += 1;
    if (echeance <= maintenant) charge.dues += 1;
    if (echeance < maintenant - UN_JOUR_MS) charge.retard += 1;
  }
  charge.parTranche[
    difficultyBand({
      state: texte(carte.state),
      reps: typeof carte.reps === "number" ? carte.reps : null,
      difficulty: typeof carte.difficulty === "number" ? carte.difficulty : null,
    })
  ] += 1;
}

// Seen due cards take 20 seconds, new ones 45, between 10 and 45 minutes.
export function minutesDesFlashcards(charge: ChargeDeCartes | null, estimees: number): number {
  if (!charge || charge.dues <= 0) return estimees;
  const minutes = Math.round(((charge.dues - charge.nouvelles) * 20 + charge.nouvelles * 45) / 60);
  return Math.min(45, Math.max(10, minutes));
}

// Stored titles are written as these French texts, {chapitre} filled in.
const MODELES_SUFFIXES = [
  aTraduire("{chapitre} — Apprendre"),
  aTraduire("{chapitre} — Réviser"),
  aTraduire("{chapitre} — Flashcards"),
];
const MODELE_REVISION = aTraduire("Révision : {chapitre}");
const SUFFIXES = MODELES_SUFFIXES.map((modele) => [modele.replace("{chapitre}", ""), modele] as const);
const PREFIXE_REVISION = MODELE_REVISION.replace("{chapitre}", "");

export function titreAffiche(titre: string): string {
  for (const [suffixe, modele] of SUFFIXES)
    if (titre.endsWith(suffixe)) return traduire(modele, { chapitre: titre.slice(0, -suffixe.length) });
  if (titre.startsWith(PREFIXE_REVISION))
    return traduire(MODELE_REVISION, { chapitre: titre.slice(PREFIXE_REVISION.length) });
  return titre;
}

export function itemAffiche(
  ligne: Row,
  cartes: ChargeDeCartes | null,
  couleur: string | null,
  flashcardsActives: boolean,
): ItemDuPlan {
  let genre = typeof ligne.kind === "string" && ligne.kind !== "" ? ligne.kind : "revision";
  let titre = typeof ligne.title === "string" ? ligne.title : "";
  const estimees = Number.isFinite(Number(ligne.estimated_min)) ? Number(ligne.estimated_min) : 15;
  let minutes = estimees;
  if (genre === "flashcards" && !flashcardsActives) {
    genre = "revision";
    titre = `${PREFIXE_REVISION}${titre.replace(/ — Flashcards$/, "")}`;
  } else if (genre === "flashcards") minutes = minutesDesFlashcards(cartes, estimees);
  return {
    id: ligne.id,
    jour: String(ligne.day ?? "").slice(0, 10),
    debut: typeof ligne.start_min === "number" ? ligne.start_min : null,
    epinglee: ligne.pinned === true,
    cartes,
    chapterId: texte(ligne.chapter_id),
    subjectId: texte(ligne.subject_id),
    titre: titreAffiche(titre),
    genre,
    raison: texte(ligne.reason),
    minutes,
    fait: ligne.status === "done",
    faitLe: texte(ligne.done_at),
    jRef: texte(ligne.j_ref),
    couleur,
  };
}

const collation = new Intl.Collator("fr");

// By day, then start (items without hour last), then title.
export function ordreDuPlan(a: ItemDuPlan, b: ItemDuPlan): number {
  if (a.jour !== b.jour) return a.jour < b.jour ? -1 : 1;
  if (a.debut !== b.debut) return a.debut === null ? 1 : b.debut === null ? -1 : a.debut - b.debut;
  return collation.compare(a.titre, b.titre);
}

// ISO week number of a day (weeks from Monday; week 1 holds the first Thursday).
export function semaineIso(jour: string): number {
  const d = new Date(`${jour.slice(0, 10)}T12:00:00.000Z`);
  const decalage = (d.getUTCDay() + 6) % 7;
  d.setUTCDate(d.getUTCDate() - decalage + 3);
  const premierJeudi = new Date(Date.UTC(d.getUTCFullYear(), 0, 4, 12));
  const decalageJeudi = (premierJeudi.getUTCDay() + 6) % 7;
  premierJeudi.setUTCDate(premierJeudi.getUTCDate() - decalageJeudi + 3);
  return 1 + Math.round((d.getTime() - premierJeudi.getTime()) / (7 * UN_JOUR_MS));
}
