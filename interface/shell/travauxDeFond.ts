// What runs in the background once the store is ready and the page idle, in
// the main window only, and the query cache going stale on every change in
// every window.

import { useEffect } from "react";
import { ecouterChangement } from "../store/localDB";
import { cacheRequetes } from "./cacheRequetes";
import { reparerLesClesDImages } from "./reparationImages";
import { startCourseProjection, startExternalEditWatch } from "../library/documents";
import { startDeckProjection } from "../cards/magasin/projectionDesDecks";

// The annotated-copy projection joins this list when it is built. The
// projections and the outside-edit watch run for the life of the window.
const TRAVAUX: readonly { zone: string; demarrer: () => Promise<unknown> | void }[] = [
  { zone: "[images]", demarrer: reparerLesClesDImages },
  { zone: "[docs]", demarrer: () => void startCourseProjection() },
  { zone: "[docs]", demarrer: () => void startExternalEditWatch() },
  { zone: "[deckFiles]", demarrer: () => void startDeckProjection() },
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

interface FenetreOisive {
  requestIdleCallback?: (rappel: () => void, options?: { timeout: number }) => number;
  cancelIdleCallback?: (id: number) => void;
}

// Once the page has nothing else to do: the store's readiness is also when
// the first screen computes and draws, and a student waits for that one.
// Where idle callbacks are missing, a short delay stands in.
function quandLaPageEstLibre(travail: () => void): () => void {
  const fenetre = globalThis as FenetreOisive;
  if (typeof fenetre.requestIdleCallback === "function") {
    const id = fenetre.requestIdleCallback(travail, { timeout: 5000 });
    return () => fenetre.cancelIdleCallback?.(id);
  }
  const id = setTimeout(travail, 1000);
  return () => clearTimeout(id);
}

export function useTravauxDeFond(pret: boolean, secondaire: boolean): void {
  useEffect(() => {
    if (pret && !secondaire) return quandLaPageEstLibre(demarrerTravauxDeFond);
  }, [pret, secondaire]);
  useEffect(() => {
    if (!pret) return;
    return ecouterChangement(() => cacheRequetes.toutPerimer());
  }, [pret]);
}
