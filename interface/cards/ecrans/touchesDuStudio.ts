// The editors' keyboard actions with their default bindings and the
// learner's overrides ("vantrel.shortcuts"), matched as the review screen
// matches its own: modifiers exactly, letters by the character typed (so
// shortcuts follow the keyboard layout), other keys by physical code.

import { estApple } from "../../shell/appareil";

export interface Binding {
  code: string;
  alt?: boolean;
  meta?: boolean;
  shift?: boolean;
  ctrl?: boolean;
}

export type ActionDuStudio =
  | "save"
  | "cloze"
  | "clozeSuivant"
  | "clozePrecedent"
  | "undo"
  | "redo"
  | "occGroupeSuivant"
  | "occGroupePrecedent";

const deux = (code: string, shift = false): Binding[] => [
  { code, meta: true, shift },
  { code, ctrl: true, shift },
];

export const LIAISONS_PAR_DEFAUT: Readonly<Record<ActionDuStudio, readonly Binding[]>> = {
  save: deux("Enter"),
  cloze: deux("KeyC", true),
  clozeSuivant: deux("KeyB", true),
  clozePrecedent: deux("KeyV", true),
  undo: deux("KeyZ"),
  redo: [...deux("KeyY"), ...deux("KeyZ", true)],
  occGroupeSuivant: [{ code: "KeyG" }],
  occGroupePrecedent: [{ code: "KeyG", shift: true }],
};

export const CLE_RACCOURCIS = "vantrel.shortcuts";

function estLiaison(v: unknown): v is Binding {
  return typeof v === "object" && v !== null && typeof (v as Binding).code === "string";
}

export function liaisonsDe(action: ActionDuStudio): readonly Binding[] {
  try {
    const stockees: unknown = JSON.parse(localStorage.getItem(CLE_RACCOURCIS) ?? "{}");
    const propre = (stockees as Record<string, unknown> | null)?.[action];
    if (Array.isArray(propre) && propre.length > 0 && propre.every(estLiaison)) return propre;
  } catch {
    // An unreadable entry leaves the defaults.
  }
  return LIAISONS_PAR_DEFAUT[action];
}

export interface ToucheFrappee {
  code: string;
  key: string;
  altKey: boolean;
  metaKey: boolean;
  shiftKey: boolean;
  ctrlKey: boolean;
}

export function correspondA(e: ToucheFrappee, liaison: Binding): boolean {
  if (
    e.altKey !== (liaison.alt ?? false) ||
    e.metaKey !== (liaison.meta ?? false) ||
    e.shiftKey !== (liaison.shift ?? false) ||
    e.ctrlKey !== (liaison.ctrl ?? false)
  )
    return false;
  if (/^Key[A-Z]$/.test(liaison.code) && /^[a-zA-Z]$/.test(e.key))
    return e.key.toUpperCase() === liaison.code.slice(3);
  return e.code === liaison.code;
}

export function estAction(e: ToucheFrappee, action: ActionDuStudio): boolean {
  return liaisonsDe(action).some((liaison) => correspondA(e, liaison));
}

function nomDeTouche(code: string): string {
  if (/^Key[A-Z]$/.test(code)) return code.slice(3);
  if (/^Digit\d$/.test(code)) return code.slice(5);
  return code === "Enter" ? "↵" : code;
}

// The label of a binding in the platform's manner.
export function libelleLiaison(liaison: Binding, apple = estApple()): string {
  const parties: string[] = [];
  if (liaison.ctrl) parties.push(apple ? "⌃" : "Ctrl+");
  if (liaison.alt) parties.push(apple ? "⌥" : "Alt+");
  if (liaison.shift) parties.push(apple ? "⇧" : "Shift+");
  if (liaison.meta) parties.push(apple ? "⌘" : "Meta+");
  return parties.join("") + nomDeTouche(liaison.code);
}

// The label shown in tooltips: the first binding that this platform can type
// (Cmd on Apple devices, Ctrl elsewhere).
export function libelleAction(action: ActionDuStudio, apple = estApple()): string {
  const liste = liaisonsDe(action);
  const pratique = liste.find((l) => (apple ? !l.ctrl : !l.meta)) ?? liste[0];
  return pratique ? libelleLiaison(pratique, apple) : "";
}
