// Effective study settings: a deck's own `study_config` row, else the general
// row (null `deck_id`), else the defaults. Stored values are read through
// fixed rules and never rejected.

import {
  estVivante,
  nouvelId,
  type DonneesCartes,
  type Ecriture,
  type StudyConfigRow,
  type Table,
} from "./lignes";

export type ActionMaudite = "suspendre" | "signaler";
export type OrdreSeance = "melange" | "redaction";

export interface StudySettings {
  nouvellesParJour: number | null;
  revisionsParJour: number | null;
  exigence: number;
  enterrerLesSoeurs: boolean;
  seuilMaudite: number;
  actionMaudite: ActionMaudite;
  ordreSeance: OrdreSeance;
}

export const DEFAULT_STUDY_SETTINGS: Readonly<StudySettings> = Object.freeze({
  nouvellesParJour: 20,
  revisionsParJour: 200,
  exigence: 0.9,
  enterrerLesSoeurs: true,
  seuilMaudite: 8,
  actionMaudite: "suspendre",
  ordreSeance: "melange",
});

export const EXIGENCE_MIN = 0.7;
export const EXIGENCE_MAX = 0.97;

function plafond(valeur: unknown): number | null {
  return typeof valeur === "number" && Number.isFinite(valeur) && valeur >= 0 ? Math.round(valeur) : null;
}

function exigence(valeur: unknown): number {
  if (typeof valeur !== "number" || !Number.isFinite(valeur)) return 0.9;
  return Math.min(EXIGENCE_MAX, Math.max(EXIGENCE_MIN, valeur));
}

function seuil(valeur: unknown): number {
  const n = typeof valeur === "number" && Number.isFinite(valeur) && valeur >= 0 ? Math.round(valeur) : 8;
  return Math.max(2, n);
}

export function lireReglages(row: StudyConfigRow): StudySettings {
  return {
    nouvellesParJour: plafond(row.new_per_day),
    revisionsParJour: plafond(row.reviews_per_day),
    exigence: exigence(row.target_retention),
    enterrerLesSoeurs: row.bury_siblings !== false,
    seuilMaudite: seuil(row.leech_threshold),
    actionMaudite: row.leech_action === "signaler" ? "signaler" : "suspendre",
    ordreSeance: row.session_order === "redaction" ? "redaction" : "melange",
  };
}

function cleDePortee(deckId: string | null | undefined): string | null {
  return deckId === undefined || deckId === null ? null : deckId;
}

// The live row of a scope with the greatest `updated_at`.
export function ligneDeReglages(
  rows: Table<StudyConfigRow>,
  deckId: string | null | undefined,
): StudyConfigRow | undefined {
  const cle = cleDePortee(deckId);
  let choisie: StudyConfigRow | undefined;
  for (const row of rows.values()) {
    if (!estVivante(row) || cleDePortee(row.deck_id) !== cle) continue;
    if (!choisie || String(row.updated_at ?? "") > String(choisie.updated_at ?? "")) choisie = row;
  }
  return choisie;
}

export function generalSettings(rows: Table<StudyConfigRow>): StudySettings {
  const row = ligneDeReglages(rows, null);
  return row ? lireReglages(row) : { ...DEFAULT_STUDY_SETTINGS };
}

export function studySettingsFor(
  donnees: Pick<DonneesCartes, "study_config">,
  deckId?: string | null,
): StudySettings {
  const propre = deckId ? ligneDeReglages(donnees.study_config, deckId) : undefined;
  return propre ? lireReglages(propre) : generalSettings(donnees.study_config);
}

export function hasOwnStudySettings(donnees: Pick<DonneesCartes, "study_config">, deckId: string): boolean {
  return ligneDeReglages(donnees.study_config, deckId) !== undefined;
}

function colonnes(reglages: StudySettings, deckId: string | null): Record<string, unknown> {
  return {
    deck_id: deckId,
    new_per_day: reglages.nouvellesParJour,
    reviews_per_day: reglages.revisionsParJour,
    target_retention: reglages.exigence,
    bury_siblings: reglages.enterrerLesSoeurs,
    leech_threshold: reglages.seuilMaudite,
    leech_action: reglages.actionMaudite,
    session_order: reglages.ordreSeance,
  };
}

// The merged settings go through the reading rules before they are written,
// so what is stored is exactly what will be read back.
function ecritureDeReglages(
  donnees: Pick<DonneesCartes, "study_config">,
  deckId: string | null,
  reglages: StudySettings,
): Ecriture {
  const existante = ligneDeReglages(donnees.study_config, deckId);
  const normalises = lireReglages({
    id: "",
    new_per_day: reglages.nouvellesParJour,
    reviews_per_day: reglages.revisionsParJour,
    target_retention: reglages.exigence,
    bury_siblings: reglages.enterrerLesSoeurs,
    leech_threshold: reglages.seuilMaudite,
    leech_action: reglages.actionMaudite,
    session_order: reglages.ordreSeance,
  });
  return {
    kind: "put",
    table: "study_config",
    id: existante?.id ?? nouvelId(),
    patch: colonnes(normalises, deckId),
  };
}

export function saveStudySettingsEcritures(
  donnees: Pick<DonneesCartes, "study_config">,
  deckId: string | null | undefined,
  partiels: Partial<StudySettings>,
): Ecriture[] {
  const cle = cleDePortee(deckId);
  const fusion: StudySettings = { ...studySettingsFor(donnees, cle) };
  for (const [cle_, valeur] of Object.entries(partiels)) {
    if (valeur !== undefined && Object.hasOwn(fusion, cle_)) Object.assign(fusion, { [cle_]: valeur });
  }
  return [ecritureDeReglages(donnees, cle, fusion)];
}

export function adoptOwnStudySettingsEcritures(
  donnees: Pick<DonneesCartes, "study_config">,
  deckId: string,
): Ecriture[] {
  if (hasOwnStudySettings(donnees, deckId)) return [];
  return [ecritureDeReglages(donnees, deckId, generalSettings(donnees.study_config))];
}

export function dropOwnStudySettingsEcritures(
  donnees: Pick<DonneesCartes, "study_config">,
  deckId: string,
): Ecriture[] {
  return [...donnees.study_config.values()]
    .filter((row) => row.deck_id === deckId)
    .map((row): Ecriture => ({ kind: "delete", table: "study_config", id: row.id }));
}

export function defaultStudySettingsEcritures(donnees: Pick<DonneesCartes, "study_config">): Ecriture[] {
  return [ecritureDeReglages(donnees, null, { ...DEFAULT_STUDY_SETTINGS })];
}
