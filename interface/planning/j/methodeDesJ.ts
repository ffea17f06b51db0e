// The méthode des J over this window's store: following and leaving
// courses, their passes, and the projection of every coming J into the
// study plan.

import type { Row } from "../../store/catalogue";
import { appliquerEcritures, type Ecriture } from "../../store/appliquerEcritures";
import { enMasse, removeRow, vivante, vivantes, writeRow } from "../../store/ecriture";
import { nouvelId } from "../../store/identifiants";
import { ecouterChangement } from "../../store/localDB";
import { enregistrerSuppression } from "../../store/suppressions";
import { poserPassages, retirerPassagesAuDela } from "../../library/documents/passages";
import { jourLocal } from "../../cards/temps";
import { midiLocal } from "../jours";
import { normaliserSequence, type Sequence } from "../sequencesJ";
import { ecritureSequenceParDefaut, sequenceParDefaut } from "../reglagesJ";
import { etatDesJ, type Ressenti } from "./etatDesJ";
import { ligneDuPoly } from "./textesDesJ";
import { ecrituresDuPlan } from "./projectionDansLePlan";
import { etiquetteDeLItem, type ItemEdn } from "./itemsEdn";
import {
  genreDeCible,
  lecteurDesJ,
  lireReferenceJ,
  PASSAGES_DU_POLY,
  type GenreDeCible,
  type LignesDesJ,
  type SuiviCalcule,
} from "./suivisCalcules";

export function lignesDesJ(): LignesDesJ {
  return {
    suivis: vivantes("j_suivis"),
    passages: vivantes("j_passages"),
    documents: vivantes("documents"),
    chapters: vivantes("chapters"),
    subjects: vivantes("subjects"),
    docPasses: vivantes("doc_passes"),
    evenements: vivantes("calendar_events"),
    examens: vivantes("exams"),
    items: vivantes("study_plan_items"),
  };
}

export function suivisDuJour(maintenant: Date = new Date()): SuiviCalcule[] {
  return lecteurDesJ(lignesDesJ(), sequenceParDefaut()).suivis(jourLocal(maintenant));
}

export function suiviDeId(id: string, maintenant: Date = new Date()): SuiviCalcule | null {
  const ligne = vivante("j_suivis", id);
  if (!ligne) return null;
  return (
    lecteurDesJ({ ...lignesDesJ(), suivis: [ligne] }, sequenceParDefaut()).suivis(jourLocal(maintenant))[0] ??
    null
  );
}

// The J status under a followed document's reading circles, from its
// sequence and its passes alone (no exam, no moved day); null when the
// document is not followed.
export function ligneJDuDocument(documentId: string, maintenant: Date = new Date()): string | null {
  const ligne = trouverSuivi("poly", documentId);
  const suivi = ligne ? suiviDeId(ligne.id, maintenant) : null;
  return suivi ? ligneDuPoly(etatDesJ(suivi.sequence, suivi.passages, jourLocal(maintenant))) : null;
}

export function trouverSuivi(genre: GenreDeCible, cibleId: string | null): Row | undefined {
  return vivantes("j_suivis").find(
    (l) =>
      genreDeCible(l.cible_kind) === genre &&
      (genre === "item" || String(l.cible_id ?? "") === String(cibleId ?? "")),
  );
}

// ---- The projection: one run at a time; a call during a run gets the run
// that follows it, so what the caller just wrote is projected.

let enCours: Promise<number> | null = null;
let suivante: Promise<number> | null = null;
let ecritureEnCours = false;

async function unePasse(): Promise<number> {
  const maintenant = new Date();
  const ecritures = ecrituresDuPlan(
    suivisDuJour(maintenant),
    vivantes("study_plan_items"),
    jourLocal(maintenant),
  );
  ecritureEnCours = true;
  try {
    await appliquerEcritures(ecritures);
  } finally {
    ecritureEnCours = false;
  }
  return ecritures.length;
}

export function projeterLePlan(): Promise<number> {
  if (!enCours) {
    enCours = unePasse().finally(() => (enCours = null));
    return enCours;
  }
  suivante ??= enCours
    .catch(() => 0)
    .then(() => {
      suivante = null;
      return projeterLePlan();
    });
  return suivante;
}

// Re-projects on every change but those raised by its own writes, which
// would otherwise start it again and again.
export function projeterAChaqueChangement(apres?: (ecritures: number) => void): () => void {
  return ecouterChangement(() => {
    if (ecritureEnCours) return;
    projeterLePlan().then(apres, (raison) => console.error("[planning] projection des J", raison));
  });
}

// ---- Targets

export interface NouveauSuivi {
  genre: GenreDeCible;
  cibleId?: string | null;
  label?: string | null;
  subjectId?: string | null;
  sequence?: Sequence | null;
}

async function creerSuivi(n: NouveauSuivi): Promise<string> {
  if (n.genre !== "item") {
    const existant = trouverSuivi(n.genre, n.cibleId ?? null);
    if (existant) return existant.id;
  }
  const label = typeof n.label === "string" && n.label.trim() !== "" ? n.label.trim() : null;
  const id = nouvelId();
  await writeRow("j_suivis", id, {
    cible_kind: n.genre,
    cible_id: n.genre === "item" ? null : (n.cibleId ?? null),
    label,
    subject_id: n.subjectId ?? null,
    sequence: n.sequence ? normaliserSequence([...n.sequence]) : null,
  });
  return id;
}

export async function suivre(n: NouveauSuivi): Promise<string> {
  const id = await creerSuivi(n);
  await projeterLePlan();
  return id;
}

export async function definirSequenceDuSuivi(suiviId: string, sequence: Sequence | null): Promise<void> {
  if (!vivante("j_suivis", suiviId)) return;
  await writeRow("j_suivis", suiviId, { sequence: sequence ? normaliserSequence([...sequence]) : null });
  await projeterLePlan();
}

export async function arreterDeSuivre(suiviId: string): Promise<void> {
  const passages = vivantes("j_passages").filter((p) => String(p.suivi_id) === suiviId);
  await enMasse(async () => {
    for (const p of passages) await removeRow("j_passages", p.id);
    await removeRow("j_suivis", suiviId);
  });
  enregistrerSuppression(suiviId, "j_suivis");
  await projeterLePlan();
}

// ---- Passes

const rangsDuSuivi = (suiviId: string) =>
  vivantes("j_passages").filter((p) => String(p.suivi_id) === suiviId);

export async function marquerAppris(suiviId: string, jour: string): Promise<void> {
  const suivi = suiviDeId(suiviId);
  if (!suivi) return;
  if (suivi.cible === "poly") {
    if (suivi.cibleId !== null && !suivi.introuvable && suivi.passages.length === 0)
      await poserPassages(suivi.cibleId, 1, null, midiLocal(jour));
  } else if (!rangsDuSuivi(suiviId).some((p) => Number(p.rank) === 1)) {
    await writeRow("j_passages", nouvelId(), { suivi_id: suiviId, rank: 1, done_on: jour, ressenti: null });
  }
  await projeterLePlan();
}

export async function enregistrerPassage(
  suiviId: string,
  ressenti: Ressenti | null,
  jour: string = jourLocal(new Date()),
): Promise<void> {
  const suivi = suiviDeId(suiviId);
  if (!suivi) return;
  const rang = suivi.passages.length + 1;
  if (suivi.cible === "poly" && suivi.cibleId !== null && rang <= PASSAGES_DU_POLY)
    await poserPassages(suivi.cibleId, rang, null);
  const existant = rangsDuSuivi(suiviId).find((p) => Number(p.rank) === rang);
  await writeRow("j_passages", existant?.id ?? nouvelId(), {
    suivi_id: suiviId,
    rank: rang,
    done_on: jour,
    ressenti,
  });
  await projeterLePlan();
}

export async function annulerDernierPassage(suiviId: string): Promise<void> {
  const suivi = suiviDeId(suiviId);
  if (!suivi) return;
  const dernier = suivi.passages.length;
  if (dernier === 0) return;
  if (suivi.cible === "poly" && suivi.cibleId !== null && dernier <= PASSAGES_DU_POLY)
    await retirerPassagesAuDela(suivi.cibleId, dernier - 1);
  const retirer: Ecriture[] = rangsDuSuivi(suiviId)
    .filter((p) => Number(p.rank) >= dernier)
    .map((p) => ({ kind: "delete", table: "j_passages", id: p.id }));
  await appliquerEcritures(retirer);
  await projeterLePlan();
}

// Unticking a J item of the plan undoes its pass when it is the last one.
export async function decocher(reference: string): Promise<boolean> {
  const ref = lireReferenceJ(reference);
  if (!ref) return false;
  const suivi = suiviDeId(ref.suiviId);
  if (!suivi || suivi.passages.length !== ref.rang) return false;
  await annulerDernierPassage(ref.suiviId);
  return true;
}

export async function definirSequenceParDefaut(sequence: Sequence): Promise<void> {
  await appliquerEcritures([ecritureSequenceParDefaut(sequence)]);
  await projeterLePlan();
}

// The follow dialog's choice: the chosen documents or chapters, or the
// chosen EDN items and a free one; each learnt on the chosen day, unless
// every chosen document was already read (they keep their first round).
export interface ChoixDeSuivi {
  genre: GenreDeCible;
  cibles?: readonly string[];
  items?: readonly ItemEdn[];
  libre?: { label: string; subjectId: string | null } | null;
  appris: string;
}

export async function suivreLeChoix(choix: ChoixDeSuivi): Promise<string[]> {
  const nouveaux: NouveauSuivi[] =
    choix.genre === "item"
      ? [
          ...(choix.items ?? []).map((item) => ({ genre: "item" as const, label: etiquetteDeLItem(item) })),
          ...(choix.libre && choix.libre.label.trim() !== ""
            ? [{ genre: "item" as const, label: choix.libre.label, subjectId: choix.libre.subjectId }]
            : []),
        ]
      : (choix.cibles ?? []).map((cibleId) => ({ genre: choix.genre, cibleId }));
  const dejaLus =
    choix.genre === "poly" &&
    nouveaux.length > 0 &&
    nouveaux.every((n) => vivantes("doc_passes").some((p) => String(p.document_id) === n.cibleId));
  const ids: string[] = [];
  for (const n of nouveaux) ids.push(await creerSuivi(n));
  if (!dejaLus) for (const id of ids) await marquerAppris(id, choix.appris);
  else await projeterLePlan();
  return ids;
}
