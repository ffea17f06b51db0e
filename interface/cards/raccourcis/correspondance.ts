// Whether a key press is one of an action's bindings, and which binding a key
// press records in the shortcut editor. Letters follow the keyboard layout
// (the character typed), every other key its physical place.

import type { Binding, ShortcutAction } from "./actions";
import { bindingsOf } from "./personnalisation";

export type EvenementClavier = Pick<
  KeyboardEvent,
  "key" | "code" | "altKey" | "metaKey" | "shiftKey" | "ctrlKey"
>;

const LETTRE_DE_CODE = /^Key([A-Z])$/;
const LETTRE_ASCII = /^[A-Za-z]$/;

export function matchesBinding(evenement: EvenementClavier, liaison: Binding): boolean {
  if (
    evenement.altKey !== (liaison.alt === true) ||
    evenement.metaKey !== (liaison.meta === true) ||
    evenement.shiftKey !== (liaison.shift === true) ||
    evenement.ctrlKey !== (liaison.ctrl === true)
  ) {
    return false;
  }
  const lettre = LETTRE_DE_CODE.exec(liaison.code)?.[1];
  if (lettre !== undefined && LETTRE_ASCII.test(evenement.key)) return evenement.key.toUpperCase() === lettre;
  return evenement.code === liaison.code;
}

export function matchesAction(evenement: EvenementClavier, action: ShortcutAction): boolean {
  return bindingsOf(action).some((liaison) => matchesBinding(evenement, liaison));
}

const MODIFICATEURS = new Set(["Shift", "Control", "Alt", "AltGraph", "Meta", "OS", "Hyper", "Super"]);

// Nothing for a modifier pressed alone.
export function bindingFromEvent(evenement: EvenementClavier): Binding | null {
  if (MODIFICATEURS.has(evenement.key) || /^(Shift|Control|Alt|Meta|OS)(Left|Right)$/.test(evenement.code)) {
    return null;
  }
  const code = LETTRE_ASCII.test(evenement.key) ? `Key${evenement.key.toUpperCase()}` : evenement.code;
  if (code === "") return null;
  const liaison: Binding = { code };
  if (evenement.altKey) liaison.alt = true;
  if (evenement.metaKey) liaison.meta = true;
  if (evenement.shiftKey) liaison.shift = true;
  if (evenement.ctrlKey) liaison.ctrl = true;
  return liaison;
}
