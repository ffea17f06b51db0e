// Study settings of this window's store: reading them, and the changes the
// "Réglages d'étude" dialog makes.

import {
  adoptOwnStudySettingsEcritures,
  defaultStudySettingsEcritures,
  dropOwnStudySettingsEcritures,
  hasOwnStudySettings as aSesPropresReglages,
  saveStudySettingsEcritures,
  studySettingsFor as reglagesEffectifs,
  type StudySettings,
} from "../settings";
import { appliquerEcritures } from "../../store/appliquerEcritures";
import { donneesDuMagasin } from "./donnees";

export type { StudySettings };

// A deck's own settings, else the general ones (row or defaults).
export function studySettingsFor(deckId?: string | null): StudySettings {
  return reglagesEffectifs(donneesDuMagasin(), deckId);
}

export function hasOwnStudySettings(deckId: string): boolean {
  return aSesPropresReglages(donneesDuMagasin(), deckId);
}

export async function saveStudySettings(
  deckId: string | null | undefined,
  partiels: Partial<StudySettings>,
): Promise<void> {
  await appliquerEcritures(saveStudySettingsEcritures(donneesDuMagasin(), deckId, partiels));
}

export async function adoptOwnStudySettings(deckId: string): Promise<void> {
  await appliquerEcritures(adoptOwnStudySettingsEcritures(donneesDuMagasin(), deckId));
}

export async function dropOwnStudySettings(deckId: string): Promise<void> {
  await appliquerEcritures(dropOwnStudySettingsEcritures(donneesDuMagasin(), deckId));
}

// "Revenir aux valeurs par défaut": the defaults become the general row.
export async function restoreDefaultStudySettings(): Promise<void> {
  await appliquerEcritures(defaultStudySettingsEcritures(donneesDuMagasin()));
}
