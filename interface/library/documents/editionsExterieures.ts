// Document files edited outside the app: a file whose size or modification
// time differs from what was last seen of it, and taking such a file in
// again (its size, its fingerprint, its page count).

import type { ScanEntry } from "../../hote/commandesHote";
import { vivante } from "../../store/ecriture";
import { ecrireSiVivante } from "../../store/lectures";
import { changerEmpreinte, lireCorrespondance, lireEmpreintes } from "./correspondance";
import { compterLesPages } from "./comptageDesPages";
import { estFichierDeTravail } from "./fichiersDeTravail";
import { oublierVignette } from "./vignettes";

export interface FichierModifie {
  docId: string;
  titre: string;
  rel: string;
  ancienneTaille: number | null;
  nouvelleTaille: number;
  modified: number;
}

// A fingerprint without a modification time is completed when the size
// agrees (the file was only not observed yet), and tells an edit otherwise.
export async function findChangedCourseFiles(scan: readonly ScanEntry[]): Promise<FichierModifie[]> {
  const correspondance = await lireCorrespondance();
  const empreintes = await lireEmpreintes();
  const parChemin = new Map(scan.filter((entree) => !entree.nuage).map((entree) => [entree.rel, entree]));
  const modifies: FichierModifie[] = [];
  for (const [id, rel] of correspondance) {
    const document = vivante("documents", id);
    const entree = parChemin.get(rel);
    if (!document || !entree || estFichierDeTravail(rel)) continue;
    const empreinte = empreintes.get(id);
    const tailleConnue = Number(document.size_bytes);
    const ancienneTaille = empreinte?.size ?? (Number.isFinite(tailleConnue) ? tailleConnue : null);
    let modifie: boolean;
    if (!empreinte || empreinte.modified <= 0) {
      modifie = entree.size !== ancienneTaille;
      if (!modifie) await changerEmpreinte(id, { size: entree.size, modified: entree.modified });
    } else modifie = entree.size !== empreinte.size || entree.modified !== empreinte.modified;
    if (modifie)
      modifies.push({
        docId: id,
        titre: String(document.title ?? ""),
        rel,
        ancienneTaille,
        nouvelleTaille: entree.size,
        modified: entree.modified,
      });
  }
  return modifies;
}

export async function reindexChangedFile(fichier: FichierModifie): Promise<void> {
  if (!(await ecrireSiVivante("documents", fichier.docId, { size_bytes: fichier.nouvelleTaille }))) return;
  await changerEmpreinte(fichier.docId, { size: fichier.nouvelleTaille, modified: fichier.modified });
  // Its first page may be another one now.
  await oublierVignette(fichier.docId);
  await compterLesPages(fichier.docId);
}
