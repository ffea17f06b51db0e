// @vitest-environment happy-dom
import { cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it } from "vitest";
import { fixerLangue } from "../../src/lib/i18n/langue";
import { definirStockageLocal } from "../../hote/reglagesLocaux";
import { DialogueRaccourcis } from "./DialogueRaccourcis";
import { bindingsOf, DEFAULT_BINDINGS, setBinding, type ShortcutAction } from "../raccourcis/index";

let fermetures: number;
let vusDerriere: string[];
const derriere = (e: KeyboardEvent) => vusDerriere.push(e.key);

beforeEach(() => {
  const valeurs = new Map<string, string>();
  definirStockageLocal({
    getItem: (c) => valeurs.get(c) ?? null,
    setItem: (c, v) => void valeurs.set(c, v),
    removeItem: (c) => void valeurs.delete(c),
  });
  fixerLangue("fr");
  fermetures = 0;
  vusDerriere = [];
  // A screen's own handler, registered first, as the review screen's is.
  window.addEventListener("keydown", derriere);
});

afterEach(() => {
  cleanup();
  window.removeEventListener("keydown", derriere);
  fixerLangue(null);
});

const monter = () => render(<DialogueRaccourcis onClose={() => fermetures++} />);
// The row of the action.
const ligne = (action: ShortcutAction) => document.querySelector(`[data-action="${action}"]`) as HTMLElement;
const boutonTouches = (action: ShortcutAction) =>
  ligne(action).querySelector(".raccourcis-touches") as HTMLButtonElement;
const appuyer = (key: string, code: string, mods: KeyboardEventInit = {}) =>
  fireEvent.keyDown(document.body, { key, code, ...mods });

describe("the shortcut editor", () => {
  it("shows both groups with every action's keys", () => {
    monter();
    expect(screen.getByRole("dialog", { name: "Raccourcis clavier" })).toBeTruthy();
    expect(screen.getByRole("heading", { name: "Révision" })).toBeTruthy();
    expect(screen.getByRole("heading", { name: "Studio de création" })).toBeTruthy();
    // Each action is listed once, undo included, though the studio uses it too.
    for (const action of ["undo", "reveal", "redo", "save"])
      expect(document.querySelectorAll(`[data-action="${action}"]`)).toHaveLength(1);
    expect(boutonTouches("reveal").textContent).toBe("Entrée / Espace");
    expect(boutonTouches("occGroupePrecedent").textContent).toBe("Maj+G");
  });

  it("records the next key press as the action's only binding, unseen by the screen behind", () => {
    monter();
    fireEvent.click(boutonTouches("rate1"));
    expect(boutonTouches("rate1").textContent).toBe("Appuie sur une touche…");
    appuyer("Shift", "ShiftLeft", { shiftKey: true });
    expect(boutonTouches("rate1").textContent).toBe("Appuie sur une touche…");
    // AZERTY: the key typing "j" is recorded as the letter J with Ctrl.
    appuyer("j", "KeyJ", { ctrlKey: true });
    expect(bindingsOf("rate1")).toEqual([{ code: "KeyJ", ctrl: true }]);
    expect(boutonTouches("rate1").textContent).toBe("Ctrl+J");
    expect(vusDerriere).toEqual([]);
    expect(fermetures).toBe(0);
  });

  it("Escape cancels a recording without closing; then Escape closes", () => {
    monter();
    fireEvent.click(boutonTouches("suspend"));
    appuyer("Escape", "Escape");
    expect(bindingsOf("suspend")).toEqual(DEFAULT_BINDINGS.suspend);
    expect(boutonTouches("suspend").textContent).toBe("S");
    expect(fermetures).toBe(0);
    appuyer("Escape", "Escape");
    expect(fermetures).toBe(1);
  });

  it("resets one action, or all of them", () => {
    setBinding("rate1", { code: "KeyJ" });
    setBinding("enterrer", { code: "KeyB" });
    monter();
    const reinitialiser = (action: ShortcutAction) =>
      ligne(action).querySelector("button:last-child") as HTMLButtonElement;
    expect(reinitialiser("rate2").disabled).toBe(true);
    fireEvent.click(reinitialiser("rate1"));
    expect(boutonTouches("rate1").textContent).toBe("1");
    expect(bindingsOf("enterrer")).toEqual([{ code: "KeyB" }]);
    fireEvent.click(screen.getByRole("button", { name: "Tout réinitialiser" }));
    expect(bindingsOf("enterrer")).toEqual(DEFAULT_BINDINGS.enterrer);
    expect(boutonTouches("enterrer").textContent).toBe("-");
  });

  it("names the ratings as the rating buttons do", () => {
    monter();
    const descriptions = (["rate1", "rate2", "rate3", "rate4"] as const).map(
      (action) => ligne(action).querySelector("span")?.textContent,
    );
    expect(descriptions).toEqual(
      ["Encore", "Difficile", "Bien", "Facile"].map((nom) => `Note\u00a0: ${nom}`),
    );
  });
});
