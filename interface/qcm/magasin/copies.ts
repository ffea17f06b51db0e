// Copies (attempts and their answers) in this window's store, the missed
// questions to replay, and the sitting in progress, kept in the local
// settings so a reload in the middle finds it as it was.

import { ecrireReglage, lireReglage } from "../../hote/reglagesLocaux";
import type { Valeur } from "../../store/catalogue";
import { enMasse, removeRow, vivante, vivantes, writeRow } from "../../store/ecriture";
import { nouvelId } from "../../store/identifiants";
import { lignesDeCopie, type EnTeteDeCopie } from "../archivage";
import { pointsFaibles, type PointFaible } from "../faiblesses";
import {
  lireQuestion,
  lireReponse,
  lireTentative,
  TABLE_QUESTIONS,
  TABLE_REPONSES,
  TABLE_TENTATIVES,
  trierLesTentatives,
  type Reponse,
  type Tentative,
} from "../lignes";
import { questionsRatees, type QuestionRejouee } from "../ratees";
import { seanceDepuisTexte, seanceEnTexte, type EtatDeSeance } from "../seance";

// { serieId } selects one series' copies; null the copies without series.
export function listAttempts(filtre?: { serieId: string | null }): Tentative[] {
  const toutes = vivantes(TABLE_TENTATIVES).map(lireTentative);
  return trierLesTentatives(filtre ? toutes.filter((t) => t.serieId === filtre.serieId) : toutes);
}

export function getAttempt(id: string): Tentative | undefined {
  const ligne = vivante(TABLE_TENTATIVES, id);
  return ligne ? lireTentative(ligne) : undefined;
}

export function listAnswers(tentativeId: string): Reponse[] {
  return vivantes(TABLE_REPONSES)
    .filter((r) => r.attempt_id === tentativeId)
    .map(lireReponse)
    .sort((a, b) => a.position - b.position);
}

// The attempt first, then its answers, as one write; the attempt's id.
export async function saveAttempt(
  etat: EtatDeSeance,
  tete: EnTeteDeCopie,
  maintenant = Date.now(),
): Promise<string> {
  const { tentative, reponses } = lignesDeCopie(etat, tete, maintenant);
  const id = nouvelId();
  await enMasse(async () => {
    await writeRow(TABLE_TENTATIVES, id, tentative as Record<string, Valeur>);
    for (const reponse of reponses)
      await writeRow(TABLE_REPONSES, nouvelId(), { ...reponse, attempt_id: id } as Record<string, Valeur>);
  });
  return id;
}

export async function deleteAttempt(id: string): Promise<void> {
  await enMasse(async () => {
    for (const r of vivantes(TABLE_REPONSES)) if (r.attempt_id === id) await removeRow(TABLE_REPONSES, r.id);
    await removeRow(TABLE_TENTATIVES, id);
  });
}

// Order does not matter to the sums: no sort of every copy.
export function weakSpots(): PointFaible[] {
  return pointsFaibles(vivantes(TABLE_TENTATIVES).map(lireTentative));
}

// Each series' newest copy, in one pass (its percentage and "À refaire").
export function lastAttemptPerSeries(): Map<string, Tentative> {
  const dernieres = new Map<string, Tentative>();
  for (const ligne of vivantes(TABLE_TENTATIVES)) {
    const t = lireTentative(ligne);
    if (t.serieId === null) continue;
    const avant = dernieres.get(t.serieId);
    if (!avant || t.debutLe > avant.debutLe) dernieres.set(t.serieId, t);
  }
  return dernieres;
}

export function missedQuestions(source: { tentativeId: string } | { serieId: string }): QuestionRejouee[] {
  const copies = "tentativeId" in source ? [source.tentativeId] : listAttempts(source).map((t) => t.id);
  const qrpDe = (questionId: string) => {
    const ligne = vivante(TABLE_QUESTIONS, questionId);
    return ligne ? lireQuestion(ligne).qrp : undefined;
  };
  return questionsRatees(copies.map(listAnswers), qrpDe);
}

const CLE_SEANCE = "orbilane.qcm.seance";

// What is being sat (a series id, or a replay's key) goes with the state, so
// a sitting of another series never picks it up.
export function sittingInProgress(sujet: string): EtatDeSeance | null {
  const texte = lireReglage(CLE_SEANCE);
  if (!texte) return null;
  const separateur = texte.indexOf("\n");
  if (separateur < 0 || texte.slice(0, separateur) !== sujet) return null;
  const etat = seanceDepuisTexte(texte.slice(separateur + 1));
  return etat && etat.fin === null ? etat : null;
}

export function keepSitting(sujet: string, etat: EtatDeSeance | null): void {
  ecrireReglage(CLE_SEANCE, etat && etat.fin === null ? `${sujet}\n${seanceEnTexte(etat)}` : null);
}
