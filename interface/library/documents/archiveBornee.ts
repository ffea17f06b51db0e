// An archive from outside is opened only once it is known to stay within
// bounds: a few kilobytes can declare, or inflate to, gigabytes. What its
// directory declares is counted first, then what its entries really inflate
// to (each stopped as soon as it passes its declared size), before any
// reader — ours or a library's — unpacks it for use.

import { ArchiveIllisible, inflaterEntree, lireRepertoire } from "./lecteurZip";

export interface BornesDArchive {
  entrees: number;
  octetsParEntree: number;
  octetsEnTout: number;
}

export type VerdictDArchive = "dans-les-bornes" | "trop-grande" | "illisible";

export function verifierArchive(octets: Uint8Array, bornes: BornesDArchive): VerdictDArchive {
  try {
    // Each entry takes at least 46 bytes of the directory: reading it whole
    // costs no more than the file's own size.
    const entrees = lireRepertoire(octets, Number.MAX_SAFE_INTEGER).filter((e) => !e.dossier);
    if (entrees.length > bornes.entrees) return "trop-grande";
    let declare = 0;
    for (const entree of entrees) {
      declare += entree.tailleDeclaree;
      if (entree.tailleDeclaree > bornes.octetsParEntree || declare > bornes.octetsEnTout)
        return "trop-grande";
    }
    for (const entree of entrees) inflaterEntree(octets, entree, () => {});
    return "dans-les-bornes";
  } catch (raison) {
    if (raison instanceof ArchiveIllisible) return "illisible";
    throw raison;
  }
}
