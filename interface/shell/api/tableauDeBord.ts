// Flashcard totals and the home screen's figures.

import { vivantes } from "../../store/ecriture";
import { ajouterJoursLocaux, jourLocal } from "../../cards/temps";
import { comptesDesDecks, type Comptes } from "../../cards/magasin/comptesDeCartes";
import { instant } from "../../store/lectures";

const SEPT_JOURS_MS = 7 * 86_400_000;

export async function stats(): Promise<Comptes> {
  return { ...comptesDesDecks(Date.now()).total };
}

export interface TableauDeBord {
  counts: { total: number; due: number; fresh: number };
  retention: number | null;
  reviews: { d7: number };
  streak: number;
  nextExam: { title: string; examDate: string } | null;
  content: { docs: number };
}

// Consecutive local days with a review, back from today, or from yesterday
// when today has none yet.
function serie(jours: ReadonlySet<string>, maintenant: Date): number {
  let jour = jours.has(jourLocal(maintenant)) ? maintenant : ajouterJoursLocaux(maintenant, -1);
  let compte = 0;
  while (jours.has(jourLocal(jour))) {
    compte += 1;
    jour = ajouterJoursLocaux(jour, -1);
  }
  return compte;
}

export function prochainExamen(maintenant: number): { title: string; examDate: string } | null {
  const examens = vivantes("calendar_events")
    .filter(
      (ev) => ev.is_exam === true && typeof ev.starts_at === "string" && instant(ev.starts_at) >= maintenant,
    )
    .sort((a, b) => (String(a.starts_at) < String(b.starts_at) ? -1 : 1));
  const premier = examens[0];
  if (!premier) return null;
  return {
    title: typeof premier.title === "string" ? premier.title : "",
    // The local day: the UTC text of an exam at local midnight names the day before.
    examDate: jourLocal(new Date(instant(premier.starts_at))),
  };
}

export async function dashboard(): Promise<TableauDeBord> {
  const maintenant = new Date();
  const { total, due, fresh } = await stats();
  let enRevision = 0;
  let reussies = 0;
  let recentes = 0;
  const jours = new Set<string>();
  for (const journal of vivantes("review_logs")) {
    if (journal.state_before === "review") {
      enRevision += 1;
      if (typeof journal.rating === "number" && journal.rating >= 3) reussies += 1;
    }
    const le = instant(journal.reviewed_at);
    if (Number.isNaN(le)) continue;
    if (le >= maintenant.getTime() - SEPT_JOURS_MS) recentes += 1;
    jours.add(jourLocal(new Date(le)));
  }
  return {
    counts: { total, due, fresh },
    retention: enRevision === 0 ? null : reussies / enRevision,
    reviews: { d7: recentes },
    streak: serie(jours, maintenant),
    nextExam: prochainExamen(maintenant.getTime()),
    content: { docs: vivantes("documents").length },
  };
}
