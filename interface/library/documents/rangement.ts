// Keeping the document files where the course tree says: each mapped live
// document's file is moved to its target, with its companions; a file that
// cannot be moved is looked for elsewhere in the course folder first.

import { isDesktop, vaultMove, vaultScan, type ScanEntry } from "../../hote/commandesHote";
import type { Row } from "../../store/catalogue";
import { vivante } from "../../store/ecriture";
import { cibleDuDocument, estEnPlace } from "./cibleDuDocument";
import { deplacerCompagnons } from "./compagnons";
import { lireCorrespondance, poserChemin } from "./correspondance";
import { COURSES_DIR } from "./dossierDeLaPlace";
import { estFichierDeTravail } from "./fichiersDeTravail";
import { dossierDe, estDossierPropre, nomDuFichier, normaliserTige, tigeDe } from "./tiges";

// The document's own file elsewhere: exactly one unmapped file of its size,
// named like it (or like its title), in a folder of its own.
function retrouver(document: Row, rel: string, scan: readonly ScanEntry[], mappes: ReadonlySet<string>) {
  const noms = new Set([
    normaliserTige(tigeDe(nomDuFichier(rel))),
    normaliserTige(String(document.title ?? "")),
  ]);
  const taille = Number(document.size_bytes);
  const candidats = scan.filter(
    (entree) =>
      !entree.nuage &&
      !mappes.has(entree.rel) &&
      !estFichierDeTravail(entree.rel) &&
      entree.size === taille &&
      noms.has(normaliserTige(tigeDe(entree.name))) &&
      (estDossierPropre(dossierDe(entree.rel), entree.name) ||
        normaliserTige(nomDuFichier(dossierDe(entree.rel))) === normaliserTige(tigeDe(entree.name))),
  );
  return candidats.length === 1 ? candidats[0]!.rel : null;
}

// Answers the number of files moved.
export async function reconcileCourseFiles(): Promise<number> {
  if (!isDesktop()) return 0;
  const correspondance = new Map(await lireCorrespondance());
  let scan: ScanEntry[] | null = null;
  let deplaces = 0;
  for (const [id, rel] of [...correspondance]) {
    const document = vivante("documents", id);
    if (!document) continue;
    const cible = cibleDuDocument(document, rel);
    if (estEnPlace(rel, cible)) continue;
    let depuis = rel;
    let arrivee: string;
    try {
      arrivee = await vaultMove(depuis, cible);
    } catch (raison) {
      scan ??= await vaultScan(COURSES_DIR);
      const retrouve = retrouver(document, rel, scan, new Set(correspondance.values()));
      if (retrouve === null) {
        console.warn("[docs] déplacement impossible", rel, cible, raison);
        continue;
      }
      console.warn("[docs] chemin raccroché avant rangement :", rel, retrouve);
      await poserChemin(id, retrouve);
      correspondance.set(id, retrouve);
      depuis = retrouve;
      if (estEnPlace(retrouve, cible)) continue;
      try {
        arrivee = await vaultMove(depuis, cible);
      } catch (encore) {
        console.warn("[docs] déplacement impossible", retrouve, cible, encore);
        continue;
      }
    }
    await poserChemin(id, arrivee);
    correspondance.set(id, arrivee);
    deplaces++;
    const autres = new Set([...correspondance].filter(([autre]) => autre !== id).map(([, chemin]) => chemin));
    await deplacerCompagnons(depuis, arrivee, autres);
  }
  return deplaces;
}
