// A screen's view of one query: the cached data at once, fetched again
// when stale.

import { useCallback, useEffect, useRef, useSyncExternalStore } from "react";
import { cacheRequetes, type EtatRequete } from "./cacheRequetes";

const VIDE: EtatRequete<never> = { data: undefined, erreur: undefined, enCours: false };

export function useRequete<T>(
  cle: string | null,
  charger: () => Promise<T>,
): EtatRequete<T> & { rafraichir: () => void } {
  const chargeur = useRef(charger);
  chargeur.current = charger;
  const etat = useSyncExternalStore(
    useCallback(
      (rappel: () => void) => (cle === null ? () => {} : cacheRequetes.abonner(cle, rappel)),
      [cle],
    ),
    () => (cle === null ? VIDE : cacheRequetes.lire<T>(cle)),
  );
  const rafraichir = useCallback(() => {
    if (cle !== null) cacheRequetes.demander(cle, () => chargeur.current()).catch(() => {});
  }, [cle]);
  useEffect(() => {
    if (cle === null) return;
    const verifier = () => {
      if (cacheRequetes.estPerimee(cle)) rafraichir();
    };
    verifier();
    return cacheRequetes.abonner(cle, verifier);
  }, [cle, rafraichir]);
  return { ...etat, rafraichir };
}
