// Series exchanged as files: written to the vault's "QCM" folder, and read
// from a received file into a new series filed under the matching subject.

import { ecrireReglage, lireReglage } from "../../hote/reglagesLocaux";
import { vaultExists, vaultWriteText } from "../../hote/commandesHote";
import { aTraduire } from "../../src/lib/i18n/traduire";
import type { Row } from "../../store/catalogue";
import { enMasse, vivante, vivantes } from "../../store/ecriture";
import { nomLibre } from "../../library/documents/nomLibre";
import {
  EXTENSION_ECHANGE,
  ErreurDEchange,
  epreuveEnFichier,
  lireFichierDEpreuve,
  placeDeLEpreuve,
  type Lieu,
  type RaisonDEcart,
} from "../echange/fichierDEpreuve";
import { addQuestion, createSeries, getSerie, listQuestions } from "./series";

export const DOSSIER_ECHANGE = "QCM";
// Each series' file, so exporting it again rewrites its own file and two
// series with the same title keep a file each.
const CLE_FICHIERS = "orbilane.qcm.fichiers";

function fichiersConnus(): Record<string, string> {
  try {
    const lu = JSON.parse(lireReglage(CLE_FICHIERS) ?? "{}") as unknown;
    return lu !== null && typeof lu === "object" ? (lu as Record<string, string>) : {};
  } catch {
    return {};
  }
}

const nomDe = (ligne: Row | undefined): string | null =>
  typeof ligne?.name === "string" && ligne.name.trim() !== "" ? ligne.name : null;

export interface SerieExportee {
  nom: string;
  questions: number;
  laissees: number;
  chemin: string;
}

export async function exportSeries(id: string, maintenant = new Date()): Promise<SerieExportee> {
  const serie = getSerie(id);
  if (!serie) throw new ErreurDEchange(aTraduire("épreuve introuvable"));
  const chapitre = vivante("chapters", serie.chapterId);
  const matiere = vivante("subjects", serie.subjectId ?? (chapitre?.subject_id as string | undefined));
  const fichier = epreuveEnFichier(
    serie,
    listQuestions(id),
    { matiere: nomDe(matiere), chapitre: nomDe(chapitre) },
    maintenant,
  );
  const connus = fichiersConnus();
  const tige = fichier.nom.slice(0, -EXTENSION_ECHANGE.length);
  const deja = connus[id];
  const rel =
    deja !== undefined && deja.startsWith(`${DOSSIER_ECHANGE}/${tige}`)
      ? deja
      : await nomLibre(DOSSIER_ECHANGE, tige, EXTENSION_ECHANGE.slice(1), vaultExists);
  const chemin = await vaultWriteText(rel, fichier.texte);
  ecrireReglage(CLE_FICHIERS, JSON.stringify({ ...connus, [id]: rel }));
  return {
    nom: rel.slice(DOSSIER_ECHANGE.length + 1),
    questions: fichier.questions,
    laissees: fichier.laissees,
    chemin,
  };
}

export interface SerieImportee {
  serieId: string;
  titre: string;
  questions: number;
  // Subject and chapter names joined by " › ", or null when not filed.
  rangee: string | null;
  ecartees: [RaisonDEcart, number][];
}

const lieu = (ligne: Row): Lieu => ({ id: ligne.id, nom: nomDe(ligne) ?? "" });

export async function importSeries(contenu: string, nomDuFichier: string): Promise<SerieImportee> {
  const lue = lireFichierDEpreuve(contenu, nomDuFichier);
  const chapitres = vivantes("chapters");
  const { subject, chapter } = placeDeLEpreuve(
    lue.matiere,
    lue.chapitre,
    vivantes("subjects").map(lieu),
    (subjectId) => chapitres.filter((c) => c.subject_id === subjectId).map(lieu),
  );
  const serie = await enMasse(async () => {
    const creee = await createSeries(lue.titre, {
      subjectId: subject?.id ?? null,
      chapterId: chapter?.id ?? null,
      bareme: lue.bareme,
      feedback: lue.feedback,
      timerSec: lue.timerSec,
    });
    for (const question of lue.questions) await addQuestion(creee.id, question);
    return creee;
  });
  return {
    serieId: serie.id,
    titre: serie.titre,
    questions: lue.questions.length,
    rangee: subject ? [subject.nom, ...(chapter ? [chapter.nom] : [])].join(" › ") : null,
    ecartees: [...lue.ecartees],
  };
}
