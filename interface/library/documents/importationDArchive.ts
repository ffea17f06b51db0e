// Importing a planned course archive into a semester: its subjects and
// groups matched by name among those already there, the missing ones
// created, then each file imported in its place.

import { importerFichierChoisi, vaultRemove } from "../../hote/commandesHote";
import type { Row } from "../../store/catalogue";
import { vivante, vivantes } from "../../store/ecriture";
import { nouvelId } from "../../store/identifiants";
import { texteOuNul } from "../../store/lectures";
import { createChapter, createSubject } from "../arbreDesCours";
import { adresseDuFichier } from "./adresseDuFichier";
import { cleDeNom, type PlanDArchive } from "./archiveDeCours";
import { mimeFromName } from "./genreDuFichier";
import { estFichierChoisi, importDocument, type SourceDImport } from "./importation";
import { extraireEntree } from "./lecteurZip";

export interface AvanceeDArchive {
  faits: number;
  total: number;
}

// Where a picked archive is copied to be read: the vault's temporary folder.
const DOSSIER_DE_TRAVAIL = ".import";

const nomDe = (ligne: Row) => (typeof ligne.name === "string" ? ligne.name : "");

// Answers the ids of the new documents.
export async function importerLArchive(
  octets: Uint8Array,
  plan: PlanDArchive,
  semesterId: string,
  surAvancee: (avancee: AvanceeDArchive) => void = () => undefined,
): Promise<string[]> {
  if (!vivante("semesters", semesterId)) throw "Ce semestre n'existe plus.";
  const matieres = new Map<string, string>();
  for (const ligne of vivantes("subjects")) {
    if (texteOuNul(ligne.semester_id) !== semesterId) continue;
    const cle = cleDeNom(nomDe(ligne));
    if (!matieres.has(cle)) matieres.set(cle, ligne.id);
  }
  const groupes = new Map<string, string>();
  const cleDeGroupe = (matiere: string, nom: string) => `${matiere}\u0000${cleDeNom(nom)}`;
  for (const ligne of vivantes("chapters")) {
    const matiere = texteOuNul(ligne.subject_id);
    if (matiere === null) continue;
    const cle = cleDeGroupe(matiere, nomDe(ligne));
    if (!groupes.has(cle)) groupes.set(cle, ligne.id);
  }

  const total = plan.fichiers.length;
  const faits: string[] = [];
  surAvancee({ faits: 0, total });
  for (const fichier of plan.fichiers) {
    const cleMatiere = cleDeNom(fichier.matiere);
    let subjectId = matieres.get(cleMatiere);
    if (subjectId === undefined) {
      subjectId = (await createSubject(semesterId, fichier.matiere.trim())).id;
      matieres.set(cleMatiere, subjectId);
    }
    let chapterId: string | null = null;
    if (fichier.groupe !== null) {
      const cle = cleDeGroupe(subjectId, fichier.groupe);
      chapterId = groupes.get(cle) ?? (await createChapter(subjectId, fichier.groupe.trim())).id;
      groupes.set(cle, chapterId);
    }
    const octetsDuFichier = extraireEntree(octets, fichier.entree);
    const file = new File([octetsDuFichier as Uint8Array<ArrayBuffer>], fichier.nomDeFichier, {
      type: mimeFromName(fichier.nomDeFichier),
    });
    faits.push(await importDocument(file, { subjectId, chapterId, titre: fichier.titre }));
    surAvancee({ faits: faits.length, total });
  }
  return faits;
}

// The archive's bytes. A picked file reaches the page only through a copy
// the host makes in the vault's working folder, removed once read.
export async function octetsDeLArchive(source: SourceDImport): Promise<Uint8Array> {
  if (!estFichierChoisi(source)) return new Uint8Array(await source.arrayBuffer());
  const rel = `${DOSSIER_DE_TRAVAIL}/${nouvelId()}.zip`;
  await importerFichierChoisi(source.jeton, rel);
  try {
    const reponse = await fetch(await adresseDuFichier(rel));
    if (!reponse.ok) throw "fichier introuvable";
    return new Uint8Array(await reponse.arrayBuffer());
  } finally {
    await vaultRemove(rel).catch(() => false);
  }
}
