// The course tree as the library screens share it: one cached query, shown
// at once, changed in place before the store answers, fetched again after.

import { api, type AnneeArbre } from "../../shell/api";
import { cacheRequetes } from "../../shell/cacheRequetes";
import { useRequete } from "../../shell/useRequete";

export const CLE_ARBRE = "tree";

export function useArbre() {
  const requete = useRequete(CLE_ARBRE, api.tree);
  return {
    arbre: requete.data,
    // Fetched since the screen appeared: a node missing from it is gone.
    frais: requete.data !== undefined && !requete.enCours && !cacheRequetes.estPerimee(CLE_ARBRE),
    montrer: (arbre: AnneeArbre[]) => cacheRequetes.ecrire(CLE_ARBRE, arbre),
    rafraichir: () => cacheRequetes.perimer(CLE_ARBRE),
  };
}

// The screens' changes run one after the other: two quick reorders of the
// same siblings must not interleave their position writes.
let file: Promise<unknown> = Promise.resolve();

// A change already shown: the write runs (after the ones before it), then
// the stored tree is read again, whether it succeeded or not.
export function ecrireEtRelire(
  travail: () => Promise<unknown>,
  rafraichir: () => void,
  zone: string,
): Promise<void> {
  const suite = file
    .then(travail)
    .then(
      () => undefined,
      (erreur: unknown) => console.error(`[cours] ${zone} impossible`, erreur),
    )
    .finally(rafraichir);
  file = suite;
  return suite;
}
