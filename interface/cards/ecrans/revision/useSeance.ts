// The screen's hold on one review session: made and opened for an address,
// closed when the address changes or the screen leaves.

import { useEffect, useMemo, useSyncExternalStore } from "react";
import { SeanceDeRevision, type DependancesSeance, type EtatSeance } from "../../revision/controleur";
import type { PorteeSeance } from "../../revision/portee";
import type { Tranche } from "../../tranches";

export function useSeance(
  cle: string,
  portee: PorteeSeance,
  filtre: ReadonlySet<Tranche> | null,
  dependances: () => DependancesSeance,
): { seance: SeanceDeRevision; etat: EtatSeance } {
  // One session per address: a new deck, mix or band filter starts afresh.
  const seance = useMemo(() => new SeanceDeRevision(portee, filtre, dependances()), [cle]);
  useEffect(() => {
    void seance.ouvrir();
    return () => seance.fermer();
  }, [seance]);
  const etat = useSyncExternalStore(seance.abonner, seance.etat, seance.etat);
  return { seance, etat };
}
