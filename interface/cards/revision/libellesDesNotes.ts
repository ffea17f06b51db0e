// The four ratings as the buttons and the side panel name them.

import { aTraduire } from "../../src/lib/i18n/traduire";
import type { ShortcutAction } from "../raccourcis";
import type { Grade } from "../scheduler";

export const NOTES_AFFICHEES: readonly { note: Grade; libelle: string; action: ShortcutAction }[] = [
  { note: 1, libelle: aTraduire("Encore"), action: "rate1" },
  { note: 2, libelle: aTraduire("Difficile"), action: "rate2" },
  { note: 3, libelle: aTraduire("Bien"), action: "rate3" },
  { note: 4, libelle: aTraduire("Facile"), action: "rate4" },
];
