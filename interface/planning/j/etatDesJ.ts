// The schedule of one followed course: which J are done, which is due or
// late, and on which days the next ones fall, from its sequence, its passes,
// today, the eve of its next exam and the days the student moved by hand.

import { ajouterJours, joursEntre } from "../jours";
import { normaliserSequence, type Sequence } from "../sequencesJ";

export type Ressenti = "difficile" | "correct" | "facile";
export type StatutJ = "fait" | "retard" | "aujourdhui" | "prevu";

export interface PassageJ {
  rang: number;
  jour: string;
  ressenti: Ressenti | null;
}

export interface CaseJ {
  rang: number;
  nom: string;
  jour: string;
  statut: StatutJ;
  ressenti: Ressenti | null;
  retard: number;
  veilleExamen: boolean;
}

export interface EtatJ {
  cases: CaseJ[];
  prochain: CaseJ | null;
  demarre: boolean;
  termine: boolean;
  enPlus: number;
}

const FACTEURS: Record<Ressenti, number> = { difficile: 0.5, correct: 1, facile: 1.5 };

export function lireRessenti(valeur: unknown): Ressenti | null {
  return valeur === "difficile" || valeur === "correct" || valeur === "facile" ? valeur : null;
}

const facteur = (ressenti: Ressenti | null) => FACTEURS[ressenti ?? "correct"];

// Math.round rounds halves up for the positive gaps met here (22.5 → 23).
export const ecartEtire = (ecart: number, ressenti: Ressenti | null) =>
  Math.max(1, Math.round(ecart * facteur(ressenti)));

export function etatDesJ(
  sequenceDonnee: Sequence,
  passagesDonnes: readonly PassageJ[],
  aujourdhui: string,
  examen: string | null = null,
  deplaces: ReadonlyMap<number, string> = new Map(),
): EtatJ {
  const sequence = normaliserSequence([...sequenceDonnee]);
  const passages = [...passagesDonnes].sort((a, b) =>
    a.jour === b.jour ? a.rang - b.rang : a.jour < b.jour ? -1 : 1,
  );
  if (passages.length === 0) return { cases: [], prochain: null, demarre: false, termine: false, enPlus: 0 };

  const cases: CaseJ[] = passages.slice(0, sequence.length).map((p, i) => ({
    rang: i + 1,
    nom: `J${sequence[i]}`,
    jour: p.jour,
    statut: "fait",
    ressenti: p.ressenti,
    retard: 0,
    veilleExamen: false,
  }));
  const veille = examen === null ? null : ajouterJours(examen, -1);
  let reference = { jour: cases[cases.length - 1]!.jour, ressenti: cases[cases.length - 1]!.ressenti };
  let premierEnAttente = true;
  for (let h = cases.length + 1; h <= sequence.length; h++) {
    const ecart = (sequence[h - 1] as number) - (sequence[h - 2] as number);
    let jour = ajouterJours(reference.jour, ecartEtire(ecart, reference.ressenti));
    let veilleExamen = false;
    const deplace = deplaces.get(h);
    if (deplace !== undefined) jour = deplace;
    else if (veille !== null && reference.jour < veille && jour > veille) {
      jour = veille;
      veilleExamen = true;
    }
    let statut: StatutJ = "prevu";
    let retard = 0;
    if (premierEnAttente) {
      const l = joursEntre(jour, aujourdhui);
      if (l > 0) {
        statut = "retard";
        retard = l;
      } else if (l === 0) statut = "aujourdhui";
      premierEnAttente = false;
    }
    cases.push({ rang: h, nom: `J${sequence[h - 1]}`, jour, statut, ressenti: null, retard, veilleExamen });
    // A late J counts as done today: what follows is planned from today.
    reference = { jour: statut === "retard" ? aujourdhui : jour, ressenti: null };
  }
  const prochain = cases.find((c) => c.statut !== "fait") ?? null;
  return {
    cases,
    prochain,
    demarre: true,
    termine: prochain === null,
    enPlus: Math.max(0, passages.length - sequence.length),
  };
}
