import { beforeEach, describe, expect, it } from "vitest";
import { definirStockageLocal, lireReglage, ecrireReglage } from "../../hote/reglagesLocaux";
import {
  bindingFromEvent,
  bindingLabel,
  bindingsLabel,
  bindingsOf,
  CLE_RACCOURCIS,
  DEFAULT_BINDINGS,
  matchesAction,
  resetAllBindings,
  resetBinding,
  setBinding,
  type Binding,
  type EvenementClavier,
  type ShortcutAction,
} from "./index";

function touche(key: string, code: string, mods: Partial<EvenementClavier> = {}): EvenementClavier {
  return { key, code, altKey: false, metaKey: false, shiftKey: false, ctrlKey: false, ...mods };
}

beforeEach(() => {
  const valeurs = new Map<string, string>();
  definirStockageLocal({
    getItem: (c) => valeurs.get(c) ?? null,
    setItem: (c, v) => void valeurs.set(c, v),
    removeItem: (c) => void valeurs.delete(c),
  });
});

describe("matchesAction with the default bindings", () => {
  const ctrl = { ctrlKey: true };
  const meta = { metaKey: true };
  it.each<[string, EvenementClavier, ShortcutAction, boolean]>([
    ["Enter reveals", touche("Enter", "Enter"), "reveal", true],
    ["the keypad's Enter reveals", touche("Enter", "NumpadEnter"), "reveal", true],
    ["Space reveals", touche(" ", "Space"), "reveal", true],
    ["Shift+Space does not", touche(" ", "Space", { shiftKey: true }), "reveal", false],
    ["Ctrl+Z undoes", touche("z", "KeyZ", ctrl), "undo", true],
    ["Cmd+Z undoes", touche("z", "KeyZ", meta), "undo", true],
    ["a plain Z does not undo", touche("z", "KeyZ"), "undo", false],
    ["AZERTY: Ctrl and the key typing z (physical KeyW) undoes", touche("z", "KeyW", ctrl), "undo", true],
    ["AZERTY: Ctrl and physical KeyZ (typing w) does not", touche("w", "KeyZ", ctrl), "undo", false],
    ["Ctrl+Shift+Z is not undo", touche("Z", "KeyZ", { ctrlKey: true, shiftKey: true }), "undo", false],
    ["Ctrl+Shift+Z redoes", touche("Z", "KeyZ", { ctrlKey: true, shiftKey: true }), "redo", true],
    ["Cmd+Y redoes", touche("y", "KeyY", meta), "redo", true],
    ["AZERTY digit row: '&' on Digit1 rates 1", touche("&", "Digit1"), "rate1", true],
    ["keypad 4 rates 4", touche("4", "Numpad4"), "rate4", true],
    ["Digit2 is not rate 3", touche("2", "Digit2"), "rate3", false],
    ["S sets aside", touche("s", "KeyS"), "suspend", true],
    ["Ctrl+S does not", touche("s", "KeyS", ctrl), "suspend", false],
    ["Minus buries", touche("-", "Minus"), "enterrer", true],
    ["AZERTY ')' on Minus buries", touche(")", "Minus"), "enterrer", true],
    ["keypad minus buries", touche("-", "NumpadSubtract"), "enterrer", true],
    ["Ctrl+Backspace deletes", touche("Backspace", "Backspace", ctrl), "supprimer", true],
    ["Cmd+Delete deletes", touche("Delete", "Delete", meta), "supprimer", true],
    ["Backspace alone does not", touche("Backspace", "Backspace"), "supprimer", false],
    ["H reveals the context", touche("h", "KeyH"), "revealContext", true],
    ["Alt+1 picks cloze (Apple types ¡)", touche("¡", "Digit1", { altKey: true }), "typeCloze", true],
    ["Alt+5 picks occlusion", touche("5", "Digit5", { altKey: true }), "typeOcclusion", true],
    ["G: next mask group", touche("g", "KeyG"), "occGroupeSuivant", true],
    ["Shift+G is not the next group", touche("G", "KeyG", { shiftKey: true }), "occGroupeSuivant", false],
    ["Shift+G: previous group", touche("G", "KeyG", { shiftKey: true }), "occGroupePrecedent", true],
    ["a letter key typing no ASCII letter goes by its place", touche("ĥ", "KeyH"), "revealContext", true],
    ["Cmd+Enter saves", touche("Enter", "Enter", meta), "save", true],
    ["Ctrl+Shift+C makes a hole", touche("C", "KeyC", { ctrlKey: true, shiftKey: true }), "cloze", true],
  ])("%s", (_cas, evenement, action, attendu) => {
    expect(matchesAction(evenement, action)).toBe(attendu);
  });
});

describe("bindingLabel", () => {
  it.each<[Binding, string, string]>([
    [{ code: "KeyZ", meta: true, shift: true }, "⌘⇧Z", "Ctrl+Maj+Z"],
    [{ code: "KeyZ", ctrl: true, shift: true }, "⌃⇧Z", "Ctrl+Maj+Z"],
    [{ code: "KeyX", shift: true, alt: true, ctrl: true, meta: true }, "⌘⌃⌥⇧X", "Ctrl+Ctrl+Alt+Maj+X"],
    [{ code: "Digit1", alt: true }, "⌥1", "Alt+1"],
    [{ code: "Enter" }, "Entrée", "Entrée"],
    [{ code: "NumpadEnter" }, "Entrée", "Entrée"],
    [{ code: "Space" }, "Espace", "Espace"],
    [{ code: "Numpad3" }, "3", "3"],
    [{ code: "Digit9" }, "9", "9"],
    [{ code: "ArrowLeft" }, "←", "←"],
    [{ code: "ArrowDown" }, "↓", "↓"],
    [{ code: "Escape" }, "Échap", "Échap"],
    [{ code: "Tab" }, "Tab", "Tab"],
    [{ code: "Backspace", meta: true }, "⌘⌫", "Ctrl+⌫"],
    [{ code: "Delete", ctrl: true }, "⌃Suppr", "Ctrl+Suppr"],
    [{ code: "Minus" }, "-", "-"],
    [{ code: "NumpadSubtract", shift: true }, "⇧-", "Maj+-"],
    [{ code: "Equal" }, "=", "="],
    [{ code: "Period", ctrl: true }, "⌃.", "Ctrl+."],
    [{ code: "F5" }, "F5", "F5"],
  ])("%j reads %s on Apple systems and %s elsewhere", (liaison, apple, ailleurs) => {
    expect(bindingLabel(liaison, true)).toBe(apple);
    expect(bindingLabel(liaison, false)).toBe(ailleurs);
  });

  it.each<[ShortcutAction, boolean, string]>([
    ["reveal", false, "Entrée / Espace"],
    ["undo", true, "⌘Z / ⌃Z"],
    ["undo", false, "Ctrl+Z"],
    ["redo", true, "⌘Y / ⌃Y / ⌘⇧Z / ⌃⇧Z"],
    ["redo", false, "Ctrl+Y / Ctrl+Maj+Z"],
    ["rate2", false, "2"],
    ["enterrer", false, "-"],
  ])("lists every key of %s once, joined by ' / ' (Apple: %s)", (action, apple, attendu) => {
    expect(bindingsLabel(action, apple)).toBe(attendu);
  });
});

describe("the learner's own bindings", () => {
  it("replace the defaults of one action only, and are stored as one binding per action", () => {
    setBinding("rate1", { code: "KeyJ" });
    expect(bindingsOf("rate1")).toEqual([{ code: "KeyJ" }]);
    expect(matchesAction(touche("j", "KeyJ"), "rate1")).toBe(true);
    expect(matchesAction(touche("1", "Digit1"), "rate1")).toBe(false);
    expect(bindingsOf("rate2")).toEqual(DEFAULT_BINDINGS.rate2);
    setBinding("undo", { code: "KeyU", ctrl: true, shift: false });
    expect(JSON.parse(lireReglage(CLE_RACCOURCIS) ?? "")).toEqual({
      rate1: [{ code: "KeyJ" }],
      undo: [{ code: "KeyU", ctrl: true }],
    });
  });

  it("go back to the defaults one by one, or all at once", () => {
    setBinding("rate1", { code: "KeyJ" });
    setBinding("suspend", { code: "KeyP" });
    resetBinding("rate1");
    expect(bindingsOf("rate1")).toEqual(DEFAULT_BINDINGS.rate1);
    expect(bindingsOf("suspend")).toEqual([{ code: "KeyP" }]);
    resetAllBindings();
    expect(bindingsOf("suspend")).toEqual(DEFAULT_BINDINGS.suspend);
    expect(lireReglage(CLE_RACCOURCIS)).toBeNull();
  });

  it.each([
    ["bad JSON", "{rate1:"],
    ["not an object", "[1,2]"],
    ["an empty list", '{"rate1": []}'],
    ["a binding without a code", '{"rate1": [{"ctrl": true}]}'],
    ["a list that is not one", '{"rate1": {"code": "KeyJ"}}'],
  ])("ignores %s", (_cas, stocke) => {
    ecrireReglage(CLE_RACCOURCIS, stocke);
    expect(bindingsOf("rate1")).toEqual(DEFAULT_BINDINGS.rate1);
    expect(matchesAction(touche("1", "Digit1"), "rate1")).toBe(true);
  });

  it("keeps readable entries beside unknown actions and unreadable ones", () => {
    ecrireReglage(
      CLE_RACCOURCIS,
      '{"inconnue": [{"code": "KeyQ"}], "rate3": [{"code": 3}], "rate4": [{"code": "KeyF"}]}',
    );
    expect(bindingsOf("rate3")).toEqual(DEFAULT_BINDINGS.rate3);
    expect(bindingsOf("rate4")).toEqual([{ code: "KeyF" }]);
  });
});

describe("bindingFromEvent (what the shortcut editor records)", () => {
  it.each<[string, EvenementClavier, Binding | null]>([
    ["Shift alone", touche("Shift", "ShiftLeft", { shiftKey: true }), null],
    ["Control alone", touche("Control", "ControlRight", { ctrlKey: true }), null],
    ["Meta alone", touche("Meta", "MetaLeft", { metaKey: true }), null],
    ["Alt Gr alone", touche("AltGraph", "AltRight"), null],
    [
      "a letter by the character typed (AZERTY z)",
      touche("z", "KeyW", { ctrlKey: true }),
      { code: "KeyZ", ctrl: true },
    ],
    ["a capital letter with Shift", touche("G", "KeyG", { shiftKey: true }), { code: "KeyG", shift: true }],
    ["a digit by its place", touche("&", "Digit1"), { code: "Digit1" }],
    ["Enter", touche("Enter", "Enter", { metaKey: true }), { code: "Enter", meta: true }],
    ["Alt and a digit", touche("¡", "Digit1", { altKey: true }), { code: "Digit1", alt: true }],
  ])("%s", (_cas, evenement, attendu) => {
    expect(bindingFromEvent(evenement)).toEqual(attendu);
  });
});
