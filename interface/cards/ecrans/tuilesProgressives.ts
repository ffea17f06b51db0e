// A long list of tiles drawn a slice at a time: a screenful at once, the
// rest in the tasks that follow, so that a vault of thousands of decks shows
// its first ones without waiting for all of them to be built and laid out.
// Once every tile is there the list stays whole.

import { startTransition, useEffect, useState } from "react";

// About what a large monitor shows above the fold.
export const PREMIERES_TUILES = 60;
export const TUILES_PAR_TRANCHE = 200;

// How many of `total` tiles to draw now.
export function useTuilesMontrees(total: number): number {
  const [montrees, setMontrees] = useState(PREMIERES_TUILES);
  useEffect(() => {
    if (montrees >= total) return;
    const minuteur = setTimeout(() => startTransition(() => setMontrees((n) => n + TUILES_PAR_TRANCHE)), 0);
    return () => clearTimeout(minuteur);
  }, [montrees, total]);
  return montrees;
}

export interface SectionDessinee<S, T> {
  section: S;
  // The section's tiles drawn now.
  tuiles: T[];
}

// The sections to draw now, in order, each with its share of `montrees`
// tiles; the sections after the last tile drawn wait. A section showing no tiles (folded or
// empty) takes nothing from the share.
export function partagerLesTuiles<S, T>(
  sections: readonly S[],
  tuilesDe: (section: S) => readonly T[],
  montrees: number,
): SectionDessinee<S, T>[] {
  const resultat: SectionDessinee<S, T>[] = [];
  let reste = montrees;
  for (const section of sections) {
    const tuiles = tuilesDe(section);
    if (tuiles.length > 0 && reste <= 0) break;
    resultat.push({ section, tuiles: tuiles.slice(0, reste) });
    reste -= Math.min(reste, tuiles.length);
  }
  return resultat;
}
