// Where the tree says a document's file belongs: its place's folder, then a
// folder of its own and the file, both named by its safe title.

import { safeName } from "../../hote/nomsDeFichiers";
import type { Row } from "../../store/catalogue";
import { vivante } from "../../store/ecriture";
import { texteOuNul } from "../../store/lectures";
import { COURSES_DIR, destFolder } from "./dossierDeLaPlace";
import {
  dossierDe,
  estDossierPropre,
  estTigeNumerotee,
  extensionAvecPoint,
  nomDuFichier,
  tigeDe,
} from "./tiges";

// `rel`: where the file is now. An unfiled document stays in whatever
// folder below its subject's it was put in.
export function cibleDuDocument(document: Row, rel: string): string {
  const chapitre = vivante("chapters", texteOuNul(document.chapter_id));
  const matiere = texteOuNul(document.subject_id) ?? texteOuNul(chapitre?.subject_id);
  const base = `${COURSES_DIR}/${destFolder(matiere, null)}`;
  let dossier: string;
  if (chapitre) dossier = `${base}/${safeName(String(chapitre.name ?? ""))}`;
  else {
    let actuel = dossierDe(rel);
    if (estDossierPropre(actuel, nomDuFichier(rel))) actuel = dossierDe(actuel);
    dossier = actuel === base || actuel.startsWith(`${base}/`) ? actuel : base;
  }
  const nom = safeName(String(document.title ?? ""));
  return `${dossier}/${nom}/${nom}${extensionAvecPoint(nomDuFichier(rel))}`;
}

// A file that got a number from the free name rule, beside the name its
// title gives (two documents of one title in one place), is where it
// belongs: taking the bare name would only make the other one move.
export function estEnPlace(rel: string, cible: string): boolean {
  if (rel === cible) return true;
  const nom = nomDuFichier(rel);
  const nomCible = nomDuFichier(cible);
  return (
    dossierDe(rel) === dossierDe(cible) &&
    extensionAvecPoint(nom) === extensionAvecPoint(nomCible) &&
    estTigeNumerotee(tigeDe(nom), tigeDe(nomCible))
  );
}
