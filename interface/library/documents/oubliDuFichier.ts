// Letting go of a document's file: the file goes, unless another live
// document is mapped to the same path (two rows of one file, as iCloud or
// an adoption can leave); the mapping and the fingerprint go either way.

import { vaultRemove, vaultRetirerSiVide } from "../../hote/commandesHote";
import { vivante } from "../../store/ecriture";
import { changerEmpreinte, lireCorrespondance, oublierChemin } from "./correspondance";
import { dossierDe, estDossierPropre, nomDuFichier } from "./tiges";

export async function forgetDocumentFile(id: string): Promise<void> {
  const correspondance = await lireCorrespondance();
  const rel = correspondance.get(String(id));
  if (rel !== undefined) {
    const partage = [...correspondance].some(
      ([autre, chemin]) =>
        autre !== String(id) && chemin === rel && vivante("documents", autre) !== undefined,
    );
    if (!partage) {
      try {
        await vaultRemove(rel);
        // The document's own folder, when nothing else is left in it.
        if (estDossierPropre(dossierDe(rel), nomDuFichier(rel))) await vaultRetirerSiVide(dossierDe(rel));
      } catch {
        // A file already gone, or one the disk refuses to drop, does not
        // keep the document.
      }
    }
  }
  await oublierChemin(String(id));
  await changerEmpreinte(String(id), null);
}
