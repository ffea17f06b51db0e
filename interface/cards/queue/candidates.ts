// Cards that may be studied: live, not suspended, of a live note in the
// scope, due unless cramming, and in the chosen bands.

import { parcourirLaPortee, type Portee } from "../cartesIndex";
import { difficultyBand, estDue, type Tranche } from "../tranches";
import { cleInstant, type Instant } from "../temps";
import type { CardRow, DonneesCartes, NoteRow } from "../lignes";

export interface Candidat {
  carte: CardRow;
  note: NoteRow;
  // The due time as sortable text; "" (first) when there is none.
  cle: string;
}

export function candidats(
  donnees: Pick<DonneesCartes, "decks" | "notes" | "cards" | "index">,
  portee: Portee,
  options: { cram: boolean; tranches: Set<Tranche> | null },
  present: Instant,
): Candidat[] {
  const resultat: Candidat[] = [];
  parcourirLaPortee(donnees, portee, (carte, note) => {
    if (carte.suspended === true) return;
    if (!options.cram && !estDue(carte, present)) return;
    if (options.tranches && !options.tranches.has(difficultyBand(carte))) return;
    resultat.push({ carte, note, cle: cleInstant(carte.due) });
  });
  return resultat;
}

export function parEcheance(a: Candidat, b: Candidat): number {
  return a.cle < b.cle ? -1 : a.cle > b.cle ? 1 : 0;
}

// The `n` candidates due first, in due order (stable), without sorting the
// whole list: queues keep a few hundred cards out of possibly many thousands.
export function premiersDus(liste: readonly Candidat[], n: number): Candidat[] {
  if (n <= 0) return [];
  if (liste.length <= n) return [...liste].sort(parEcheance);
  const retenus: Candidat[] = [];
  for (const candidat of liste) {
    if (retenus.length === n && candidat.cle >= retenus[n - 1]!.cle) continue;
    // After the last one with a key not above it: equal keys keep list order.
    let bas = 0;
    let haut = retenus.length;
    while (bas < haut) {
      const milieu = (bas + haut) >> 1;
      if (retenus[milieu]!.cle <= candidat.cle) bas = milieu + 1;
      else haut = milieu;
    }
    retenus.splice(bas, 0, candidat);
    if (retenus.length > n) retenus.pop();
  }
  return retenus;
}
