// Letting go of a document's file: the file goes, unless another live
// document is mapped to the same path (two rows of one file, as iCloud or
// an adoption can leave); the mapping and the fingerprint go either way,
// with what was kept of it on this device: its bytes in the byte cache (a
// device without the native host), its thumbnail, its outside edit.

import { vaultRemove, vaultRetirerSiVide } from "../../hote/commandesHote";
import { oublierBlob } from "../../store/cacheOctets";
import { vivante } from "../../store/ecriture";
import { changerEmpreinte, lireCorrespondance, oublierChemin } from "./correspondance";
import { cleDuDocument } from "./importation";
import { reprendreDeLEdition } from "./remisPourEdition";
import { dossierDe, estDossierPropre, nomDuFichier } from "./tiges";
import { oublierVignette } from "./vignettes";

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
  reprendreDeLEdition(String(id));
  await oublierBlob(cleDuDocument(String(id)));
  await oublierVignette(String(id));
}
