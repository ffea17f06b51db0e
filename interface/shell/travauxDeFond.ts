// What runs in the background once the store is ready, in the main window
// only, and the query cache going stale on every change in every window.

import { useEffect } from "react";
import { ecouterChangement } from "../store/localDB";
import { cacheRequetes } from "./cacheRequetes";
import { reparerLesClesDImages } from "./reparationImages";

// The deck, course and annotated-copy projections and the outside-edit
// watch join this list as they are built.
const TRAVAUX: readonly { zone: string; demarrer: () => Promise<unknown> | void }[] = [
  { zone: "[images]", demarrer: reparerLesClesDImages },
];

let demarres = false;

export function demarrerTravauxDeFond(): void {
  if (demarres) return;
  demarres = true;
  for (const travail of TRAVAUX) {
    try {
      void Promise.resolve(travail.demarrer()).catch((raison) => console.warn(travail.zone, raison));
    } catch (raison) {
      console.warn(travail.zone, raison);
    }
  }
}

export function useTravauxDeFond(pret: boolean, secondaire: boolean): void {
  useEffect(() => {
    if (pret && !secondaire) demarrerTravauxDeFond();
  }, [pret, secondaire]);
  useEffect(() => {
    if (!pret) return;
    return ecouterChangement(() => cacheRequetes.toutPerimer());
  }, [pret]);
}
