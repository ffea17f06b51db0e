// An archive from outside is opened only once it is known to stay within
// bounds: a few kilobytes can declare, or inflate to, gigabytes. Both what
// its directory declares and what its entries really inflate to are counted
// before any reader (ours or a library's) unpacks it for use.

import { Unzip, UnzipInflate, unzipSync } from "fflate";

export interface BornesDArchive {
  entrees: number;
  octetsParEntree: number;
  octetsEnTout: number;
}

export type VerdictDArchive = "dans-les-bornes" | "trop-grande" | "illisible";

function tailleDeclaree(octets: Uint8Array, bornes: BornesDArchive): VerdictDArchive {
  let entrees = 0;
  let total = 0;
  let trop = false;
  try {
    // The filter sees every entry of the central directory and inflates none.
    unzipSync(octets, {
      filter: (entree) => {
        entrees += 1;
        total += entree.originalSize;
        if (
          entrees > bornes.entrees ||
          entree.originalSize > bornes.octetsParEntree ||
          total > bornes.octetsEnTout
        )
          trop = true;
        return false;
      },
    });
  } catch {
    return "illisible";
  }
  return trop ? "trop-grande" : "dans-les-bornes";
}

function tailleReelle(octets: Uint8Array, bornes: BornesDArchive): VerdictDArchive {
  let total = 0;
  let verdict: VerdictDArchive = "dans-les-bornes";
  const lecteur = new Unzip((entree) => {
    if (verdict !== "dans-les-bornes") return;
    let produit = 0;
    entree.ondata = (erreur, morceau) => {
      if (erreur) {
        verdict = "illisible";
        return;
      }
      produit += morceau.length;
      total += morceau.length;
      // An entry inflating past its own declared size lies about it.
      const declaree = entree.originalSize;
      if (
        produit > bornes.octetsParEntree ||
        total > bornes.octetsEnTout ||
        (declaree !== undefined && produit > declaree)
      ) {
        verdict = "trop-grande";
        entree.terminate();
      }
    };
    entree.start();
  });
  lecteur.register(UnzipInflate);
  try {
    lecteur.push(octets, true);
  } catch {
    return verdict === "dans-les-bornes" ? "illisible" : verdict;
  }
  return verdict;
}

export function verifierArchive(octets: Uint8Array, bornes: BornesDArchive): VerdictDArchive {
  const declare = tailleDeclaree(octets, bornes);
  return declare === "dans-les-bornes" ? tailleReelle(octets, bornes) : declare;
}
