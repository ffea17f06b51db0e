// The keyboard actions of the review screen and of the card studio, with the
// keys each one answers to until the learner chooses others.

import { aTraduire } from "../../src/lib/i18n/traduire";

// A physical key (KeyboardEvent.code) and the modifiers held with it;
// an absent flag reads as false.
export interface Binding {
  code: string;
  alt?: boolean;
  meta?: boolean;
  shift?: boolean;
  ctrl?: boolean;
}

export const ACTIONS = [
  "reveal",
  "revealContext",
  "rate1",
  "rate2",
  "rate3",
  "rate4",
  "undo",
  "redo",
  "suspend",
  "enterrer",
  "supprimer",
  "typeCloze",
  "typeBasic",
  "typeReversed",
  "typeTypein",
  "typeOcclusion",
  "save",
  "cloze",
  "clozeSuivant",
  "clozePrecedent",
  "occGroupeSuivant",
  "occGroupePrecedent",
] as const;

export type ShortcutAction = (typeof ACTIONS)[number];

export function estAction(valeur: unknown): valeur is ShortcutAction {
  return typeof valeur === "string" && (ACTIONS as readonly string[]).includes(valeur);
}

const touche = (code: string): Binding => ({ code });
// Cmd on Apple keyboards, Ctrl elsewhere: both are always listed.
const commande = (code: string, shift = false): Binding[] => [
  { code, meta: true, ...(shift ? { shift } : {}) },
  { code, ctrl: true, ...(shift ? { shift } : {}) },
];

export const DEFAULT_BINDINGS: Readonly<Record<ShortcutAction, readonly Binding[]>> = {
  reveal: [touche("Enter"), touche("NumpadEnter"), touche("Space")],
  revealContext: [touche("KeyH")],
  rate1: [touche("Digit1"), touche("Numpad1")],
  rate2: [touche("Digit2"), touche("Numpad2")],
  rate3: [touche("Digit3"), touche("Numpad3")],
  rate4: [touche("Digit4"), touche("Numpad4")],
  undo: commande("KeyZ"),
  redo: [...commande("KeyY"), ...commande("KeyZ", true)],
  suspend: [touche("KeyS")],
  enterrer: [touche("Minus"), touche("NumpadSubtract")],
  supprimer: [...commande("Backspace"), ...commande("Delete")],
  typeCloze: [{ code: "Digit1", alt: true }],
  typeBasic: [{ code: "Digit2", alt: true }],
  typeReversed: [{ code: "Digit3", alt: true }],
  typeTypein: [{ code: "Digit4", alt: true }],
  typeOcclusion: [{ code: "Digit5", alt: true }],
  save: commande("Enter"),
  cloze: commande("KeyC", true),
  clozeSuivant: commande("KeyB", true),
  clozePrecedent: commande("KeyV", true),
  occGroupeSuivant: [touche("KeyG")],
  occGroupePrecedent: [{ code: "KeyG", shift: true }],
};

// French texts, translated where they are shown.
export const DESCRIPTIONS: Readonly<Record<ShortcutAction, string>> = {
  reveal: aTraduire("Révéler la réponse"),
  revealContext: aTraduire("Révéler le contexte"),
  // The rating buttons' own names.
  rate1: aTraduire("Note : Encore"),
  rate2: aTraduire("Note : Difficile"),
  rate3: aTraduire("Note : Bien"),
  rate4: aTraduire("Note : Facile"),
  undo: aTraduire("Annuler (la dernière note, le dernier masque)"),
  redo: aTraduire("Rétablir ce qu'on vient d'annuler"),
  suspend: aTraduire("Mettre la carte de côté"),
  enterrer: aTraduire("Enterrer la notion (revient demain)"),
  supprimer: aTraduire("Supprimer la carte définitivement"),
  typeCloze: aTraduire("Type : Cloze"),
  typeBasic: aTraduire("Type : Basique"),
  typeReversed: aTraduire("Type : Inversée"),
  typeTypein: aTraduire("Type : Saisie"),
  typeOcclusion: aTraduire("Type : Occlusion"),
  save: aTraduire("Enregistrer la carte"),
  cloze: aTraduire("Créer un trou (deux fois de suite : numéro suivant)"),
  clozeSuivant: aTraduire("Trou : numéro suivant"),
  clozePrecedent: aTraduire("Trou : numéro précédent"),
  occGroupeSuivant: aTraduire("Occlusion : groupe de masques suivant"),
  occGroupePrecedent: aTraduire("Occlusion : groupe de masques précédent"),
};

// The shortcut editor's groups. "undo" is listed once, under the review,
// though the studio uses it too: its description names both uses.
export const GROUPES_RACCOURCIS: readonly { titre: string; actions: readonly ShortcutAction[] }[] = [
  {
    titre: aTraduire("Révision"),
    actions: [
      "reveal",
      "revealContext",
      "rate1",
      "rate2",
      "rate3",
      "rate4",
      "undo",
      "suspend",
      "enterrer",
      "supprimer",
    ],
  },
  {
    titre: aTraduire("Studio de création"),
    actions: [
      "typeCloze",
      "typeBasic",
      "typeReversed",
      "typeTypein",
      "typeOcclusion",
      "save",
      "cloze",
      "clozeSuivant",
      "clozePrecedent",
      "redo",
      "occGroupeSuivant",
      "occGroupePrecedent",
    ],
  },
];
