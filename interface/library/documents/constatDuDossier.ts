// What the course folder holds that the library does not agree with: new
// files (with copies and known documents apart) and documents edited
// outside; and taking the chosen new files in, after following the files
// that were only moved.

import { isDesktop, vaultScan } from "../../hote/commandesHote";
import { vivante } from "../../store/ecriture";
import { texteOuNul } from "../../store/lectures";
import { COURSES_DIR } from "./dossierDeLaPlace";
import { findChangedCourseFiles, type FichierModifie } from "./editionsExterieures";
import {
  adoptCourseFile,
  findUnknownCourseFiles,
  suivreLesDeplacements,
  type FichierInconnu,
} from "./fichiersDuDossier";
import { reconcileCourseFiles } from "./rangement";

export interface ConstatDuDossier {
  nouveaux: FichierInconnu[];
  doublons: FichierInconnu[];
  modifies: FichierModifie[];
}

// Null where the library has no folder of its own (the browser).
export async function faireLeConstat(): Promise<ConstatDuDossier | null> {
  if (!isDesktop()) return null;
  const scan = (await vaultScan(COURSES_DIR)).filter((entree) => !entree.nuage);
  const inconnus = await findUnknownCourseFiles(scan);
  return {
    nouveaux: inconnus.filter((f) => f.doublon === null),
    doublons: inconnus.filter((f) => f.doublon !== null),
    modifies: await findChangedCourseFiles(scan),
  };
}

export interface BilanDAdoption {
  ajoutes: string[];
  suivis: number;
  echecs: { nom: string; raison: string }[];
  // The page that shows every added document: their common group's, else
  // their common subject's.
  groupeCommun: string | null;
  matiereCommune: string | null;
}

const seul = (valeurs: (string | null)[]) =>
  valeurs.length > 0 && valeurs.every((v) => v !== null && v === valeurs[0]) ? valeurs[0]! : null;

export async function importerLesFichiers(choisis: ReadonlySet<string>): Promise<BilanDAdoption> {
  const scan = (await vaultScan(COURSES_DIR)).filter((entree) => !entree.nuage);
  const suivis = await suivreLesDeplacements(scan);
  // A followed file is no new file any more.
  const aAdopter = (await findUnknownCourseFiles(scan)).filter(
    (f) => choisis.has(f.rel) && f.doublon === null,
  );
  const ajoutes: string[] = [];
  const echecs: BilanDAdoption["echecs"] = [];
  for (const fichier of aAdopter) {
    try {
      ajoutes.push(await adoptCourseFile(fichier));
    } catch (raison) {
      echecs.push({ nom: fichier.name, raison: raison instanceof Error ? raison.message : String(raison) });
    }
  }
  if (ajoutes.length > 0 || suivis > 0) await reconcileCourseFiles();
  const lignes = ajoutes.map((id) => vivante("documents", id));
  return {
    ajoutes,
    suivis,
    echecs,
    groupeCommun: seul(lignes.map((l) => texteOuNul(l?.chapter_id))),
    matiereCommune: seul(lignes.map((l) => texteOuNul(l?.subject_id))),
  };
}
