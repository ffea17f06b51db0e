// The folders of the course tree: one per live subject and per live chapter
// of a live subject, made even before any document lands in them.

import { vaultMkdir } from "../../hote/commandesHote";
import { vivante, vivantes } from "../../store/ecriture";
import { texteOuNul } from "../../store/lectures";
import { COURSES_DIR, destFolder, SANS_MATIERE } from "./dossierDeLaPlace";

export function dossiersDeLArborescence(): Set<string> {
  const dossiers = new Set<string>();
  for (const matiere of vivantes("subjects")) {
    const chemin = destFolder(matiere.id, null);
    if (chemin !== SANS_MATIERE) dossiers.add(`${COURSES_DIR}/${chemin}`);
  }
  for (const chapitre of vivantes("chapters")) {
    const matiere = texteOuNul(chapitre.subject_id);
    if (!vivante("subjects", matiere)) continue;
    dossiers.add(`${COURSES_DIR}/${destFolder(matiere, chapitre.id)}`);
  }
  return dossiers;
}

export async function poserDossiersDeLArborescence(): Promise<number> {
  let poses = 0;
  for (const dossier of dossiersDeLArborescence()) {
    try {
      await vaultMkdir(dossier);
      poses++;
    } catch (raison) {
      console.warn("[docs] dossier impossible à créer", dossier, raison);
    }
  }
  return poses;
}
