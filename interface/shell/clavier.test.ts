// @vitest-environment happy-dom
import { afterEach, beforeEach, describe, expect, it } from "vitest";
import { installerEchap, installerRetourArriereNeutre, libelleRaccourci } from "./clavier";

let chemin = "/";
let actions: string[];
let arreter: () => void;

const tour = () => new Promise((resoudre) => setTimeout(resoudre, 0));

function entree(idx: number, ou: string) {
  chemin = ou;
  window.history.replaceState({ idx }, "", ou);
}

function echap(cible: EventTarget = document.body, options: KeyboardEventInit = {}) {
  const evenement = new KeyboardEvent("keydown", {
    key: "Escape",
    bubbles: true,
    cancelable: true,
    ...options,
  });
  cible.dispatchEvent(evenement);
  return evenement;
}

beforeEach(() => {
  actions = [];
  document.body.innerHTML = "";
  arreter = installerEchap({
    cheminActuel: () => chemin,
    retour: () => actions.push("retour"),
    allerA: (vers) => actions.push(`aller ${vers}`),
  });
});

afterEach(() => arreter());

describe("Escape", () => {
  it.each([
    { cas: "first page of the window, not the home", idx: 0, ou: "/qcm", attendu: ["aller /"] },
    { cas: "first page of the window, the home", idx: 0, ou: "/", attendu: [] },
    { cas: "later page", idx: 2, ou: "/qcm", attendu: ["retour"] },
    { cas: "later page on the home", idx: 1, ou: "/", attendu: ["retour"] },
  ])("$cas", async ({ idx, ou, attendu }) => {
    entree(idx, ou);
    echap();
    await tour();
    expect(actions).toEqual(attendu);
  });

  it("leaves text fields, repeats, handled events and open dialogs alone", async () => {
    entree(3, "/qcm");
    const champ = document.createElement("input");
    document.body.append(champ);
    echap(champ);
    const editable = document.createElement("div");
    editable.contentEditable = "true";
    document.body.append(editable);
    echap(editable);
    echap(document.body, { repeat: true });
    // A screen that handles Escape after the shell registered.
    const ecran = (evenement: KeyboardEvent) => evenement.preventDefault();
    window.addEventListener("keydown", ecran);
    echap();
    window.removeEventListener("keydown", ecran);
    const dialogue = document.createElement("div");
    dialogue.setAttribute("role", "dialog");
    document.body.append(dialogue);
    echap();
    await tour();
    expect(actions).toEqual([]);
    dialogue.remove();
    echap();
    await tour();
    expect(actions).toEqual(["retour"]);
  });
});

describe("Backspace and shortcut labels", () => {
  it("ignores Backspace outside editable elements only", () => {
    const fin = installerRetourArriereNeutre();
    const dehors = new KeyboardEvent("keydown", { key: "Backspace", bubbles: true, cancelable: true });
    document.body.dispatchEvent(dehors);
    const champ = document.createElement("textarea");
    document.body.append(champ);
    const dedans = new KeyboardEvent("keydown", { key: "Backspace", bubbles: true, cancelable: true });
    champ.dispatchEvent(dedans);
    fin();
    expect([dehors.defaultPrevented, dedans.defaultPrevented]).toEqual([true, false]);
  });

  it("writes shortcuts in each platform's manner", () => {
    expect(libelleRaccourci(",", true)).toBe("⌘,");
    expect(libelleRaccourci(",", false)).toBe("Ctrl+,");
  });
});
