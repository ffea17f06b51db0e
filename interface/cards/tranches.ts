// Difficulty bands: every card falls in exactly one.

import { parcourirLaPortee, type Portee } from "./cartesIndex";
import { instant, instantDe, estIsoCanonique, type Instant } from "./temps";
import type { CardRow, DonneesCartes } from "./lignes";
import { aTraduire } from "../src/lib/i18n/traduire";

export type Tranche = "nouvelle" | "facile" | "moyenne" | "difficile" | "tres_difficile";

export const TRANCHES: readonly Tranche[] = ["nouvelle", "facile", "moyenne", "difficile", "tres_difficile"];

export const LIBELLES_TRANCHES: Readonly<Record<Tranche, string>> = {
  nouvelle: aTraduire("Nouvelles"),
  facile: aTraduire("Faciles"),
  moyenne: aTraduire("Moyennes"),
  difficile: aTraduire("Difficiles"),
  tres_difficile: aTraduire("Très difficiles"),
};

export function difficultyBand(carte: Pick<CardRow, "state" | "reps" | "difficulty">): Tranche {
  if (carte.state === "new" || !carte.reps) return "nouvelle";
  const d = typeof carte.difficulty === "number" && Number.isFinite(carte.difficulty) ? carte.difficulty : 0;
  if (d >= 8) return "tres_difficile";
  if (d >= 6) return "difficile";
  if (d >= 4) return "moyenne";
  return "facile";
}

// A filter naming no known band, or all five, is no filter.
export function filtreTranches(tranches: Iterable<string> | null | undefined): Set<Tranche> | null {
  if (!tranches) return null;
  const connues = new Set<Tranche>();
  for (const t of tranches) if ((TRANCHES as readonly string[]).includes(t)) connues.add(t as Tranche);
  return connues.size === 0 || connues.size === TRANCHES.length ? null : connues;
}

export function lireFiltreTranches(texte: string | null | undefined): Set<Tranche> | null {
  return filtreTranches(texte ? texte.split(",").map((t) => t.trim()) : null);
}

export function ecrireFiltreTranches(tranches: Iterable<string>): string {
  const choisies = new Set(tranches);
  return TRANCHES.filter((t) => choisies.has(t)).join(",");
}

function comptesVides(): Record<Tranche, number> {
  return { nouvelle: 0, facile: 0, moyenne: 0, difficile: 0, tres_difficile: 0 };
}

export function comptesParTranche(
  donnees: Pick<DonneesCartes, "decks" | "notes" | "cards" | "index">,
  portee: Portee,
  maintenant: Date,
): { parTranche: Record<Tranche, number>; parTrancheDues: Record<Tranche, number> } {
  const parTranche = comptesVides();
  const parTrancheDues = comptesVides();
  const instantPresent = instantDe(maintenant);
  parcourirLaPortee(donnees, portee, (carte) => {
    if (carte.suspended === true) return;
    const tranche = difficultyBand(carte);
    parTranche[tranche]++;
    if (estDue(carte, instantPresent)) parTrancheDues[tranche]++;
  });
  return { parTranche, parTrancheDues };
}

// A card without a readable due time counts as due.
export function estDue(carte: Pick<CardRow, "due">, present: Instant): boolean {
  const due = carte.due;
  if (estIsoCanonique(due)) return due <= present.iso;
  const ms = instant(due);
  return Number.isNaN(ms) || ms <= present.ms;
}
