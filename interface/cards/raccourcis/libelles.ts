// How a binding is written: in the platform's manner, modifiers first
// (Meta, Ctrl, Alt, Shift), then the key.

import { estApple } from "../../hote/appareil";
import { traduire } from "../../src/lib/i18n/traduire";
import type { Binding, ShortcutAction } from "./actions";
import { bindingsOf } from "./personnalisation";

const FLECHES: Readonly<Record<string, string>> = {
  ArrowLeft: "←",
  ArrowRight: "→",
  ArrowUp: "↑",
  ArrowDown: "↓",
  Backspace: "⌫",
  Tab: "Tab",
};

// Punctuation keys are named by the sign they carry, as a learner reads it.
const SIGNES: Readonly<Record<string, string>> = {
  Minus: "-",
  NumpadSubtract: "-",
  Equal: "=",
  NumpadAdd: "+",
  NumpadMultiply: "*",
  NumpadDivide: "/",
  NumpadDecimal: ".",
  Comma: ",",
  Period: ".",
  Slash: "/",
  Semicolon: ";",
  Quote: "'",
  Backquote: "`",
  BracketLeft: "[",
  BracketRight: "]",
  Backslash: "\\",
  IntlBackslash: "<",
};

function nomDeTouche(code: string): string {
  if (code === "Enter" || code === "NumpadEnter") return traduire("Entrée");
  if (code === "Space") return traduire("Espace");
  if (code === "Escape") return traduire("Échap");
  if (code === "Delete") return traduire("Suppr");
  const fixe = FLECHES[code] ?? SIGNES[code];
  if (fixe !== undefined) return fixe;
  const lettreOuChiffre = /^(?:Key([A-Z])|Digit(\d)|Numpad(\d))$/.exec(code);
  if (lettreOuChiffre) return lettreOuChiffre[1] ?? lettreOuChiffre[2] ?? lettreOuChiffre[3] ?? code;
  return code;
}

export function bindingLabel(liaison: Binding, apple: boolean = estApple()): string {
  let texte = "";
  if (apple) {
    if (liaison.meta) texte += "⌘";
    if (liaison.ctrl) texte += "⌃";
    if (liaison.alt) texte += "⌥";
    if (liaison.shift) texte += "⇧";
  } else {
    if (liaison.meta) texte += "Ctrl+";
    if (liaison.ctrl) texte += "Ctrl+";
    if (liaison.alt) texte += "Alt+";
    if (liaison.shift) texte += traduire("Maj+");
  }
  return texte + nomDeTouche(liaison.code);
}

// Every binding of the action, each label once: Enter and the keypad's
// Enter both read "Entrée", Cmd and Ctrl both "Ctrl+" off Apple systems.
export function bindingsLabel(action: ShortcutAction, apple: boolean = estApple()): string {
  return [...new Set(bindingsOf(action).map((liaison) => bindingLabel(liaison, apple)))].join(" / ");
}

// The label of the action's first binding, as tooltips quote it.
export function firstBindingLabel(action: ShortcutAction, apple: boolean = estApple()): string {
  const premiere = bindingsOf(action)[0];
  return premiere ? bindingLabel(premiere, apple) : "";
}
