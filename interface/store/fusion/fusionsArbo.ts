// The merge record "fusionsArbo": merged id → the id it was merged into.
// It travels to other devices, where rows still written against a merged id
// follow it.

import type { Valeur } from "../catalogue";
import { localDB, modifierMeta } from "../localDB";

export const META_FUSIONS = "fusionsArbo";

export function lireFusions(valeur: Valeur | undefined): Map<string, string> {
  const fusions = new Map<string, string>();
  if (typeof valeur !== "object" || valeur === null || Array.isArray(valeur)) return fusions;
  for (const [fondu, garde] of Object.entries(valeur))
    if (typeof garde === "string" && garde !== "" && garde !== fondu) fusions.set(fondu, garde);
  return fusions;
}

export async function fusionsEnregistrees(): Promise<Map<string, string>> {
  return lireFusions(await localDB.getMeta(META_FUSIONS));
}

// Read, overlay and write on the key's meta chain, so an entry another
// device stored meanwhile is kept; written with the journalled meta write.
export async function enregistrerFusions(paires: ReadonlyMap<string, string>): Promise<void> {
  if (paires.size === 0) return;
  await modifierMeta(META_FUSIONS, (actuelle) => {
    const fusions = lireFusions(actuelle);
    for (const [fondu, garde] of paires) if (fondu !== garde) fusions.set(fondu, garde);
    return Object.fromEntries(fusions) as Valeur;
  });
}

// Each merged id with the node it finally lands on. Two devices can merge
// the same pair in opposite directions (a → b here, b → a there), which
// leaves a cycle in the record: every member of a cycle lands on its
// smallest id in text order, the same on every device, and that id is not
// merged, so the node and its subtree survive. Following stops at a cycle,
// so no record can loop.
export function resoudreFusions(fusions: ReadonlyMap<string, string>): Map<string, string> {
  const finales = new Map<string, string>();
  for (const depart of fusions.keys()) {
    const chemin = [depart];
    const vus = new Map([[depart, 0]]);
    let arrivee: string | undefined;
    for (;;) {
      const courant = chemin[chemin.length - 1]!;
      const suivant = fusions.get(courant);
      if (suivant === undefined) {
        arrivee = courant;
        break;
      }
      const indice = vus.get(suivant);
      if (indice !== undefined) {
        arrivee = chemin.slice(indice).reduce((plusPetit, id) => (id < plusPetit ? id : plusPetit));
        break;
      }
      vus.set(suivant, chemin.length);
      chemin.push(suivant);
    }
    if (arrivee !== depart) finales.set(depart, arrivee);
  }
  return finales;
}
