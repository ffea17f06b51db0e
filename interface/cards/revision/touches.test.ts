import { beforeEach, describe, expect, it } from "vitest";
import { definirStockageLocal } from "../../hote/reglagesLocaux";
import type { EvenementClavier } from "../raccourcis";
import { gesteDeLaTouche, type EtatDesTouches, type Geste } from "./touches";

beforeEach(() => {
  const valeurs = new Map<string, string>();
  definirStockageLocal({
    getItem: (c) => valeurs.get(c) ?? null,
    setItem: (c, v) => void valeurs.set(c, v),
    removeItem: (c) => void valeurs.delete(c),
  });
});

const k = (key: string, code: string, mods: Partial<EvenementClavier> = {}): EvenementClavier => ({
  key,
  code,
  altKey: false,
  metaKey: false,
  shiftKey: false,
  ctrlKey: false,
  ...mods,
});

const BASE: EtatDesTouches = {
  questionOuverte: false,
  visionneuseOuverte: false,
  dansUnChamp: false,
  pileVide: false,
  carte: true,
  reponseVisible: false,
};

const ESPACE = k(" ", "Space");
const UN = k("1", "Digit1");
const ECHAP = k("Escape", "Escape");
const CTRL_Z = k("z", "KeyZ", { ctrlKey: true });
const CTRL_RETOUR = k("Backspace", "Backspace", { ctrlKey: true });

describe("review keys", () => {
  it.each<[string, EvenementClavier, Partial<EtatDesTouches>, Geste | null]>([
    ["1. nothing while the delete question is open", CTRL_Z, { questionOuverte: true }, null],
    ["2. Escape closes the light box", ECHAP, { visionneuseOuverte: true }, { genre: "fermerVisionneuse" }],
    ["2. and nothing else happens meanwhile", ESPACE, { visionneuseOuverte: true }, null],
    ["3. Ctrl+Z undoes", CTRL_Z, {}, { genre: "annuler" }],
    ["3. even at the end", CTRL_Z, { carte: false }, { genre: "annuler" }],
    ["3. not with an empty stack", CTRL_Z, { pileVide: true }, null],
    ["3. Ctrl+Z in a field undoes (a modifier is held)", CTRL_Z, { dansUnChamp: true }, { genre: "annuler" }],
    ["4. no card: Space does nothing", ESPACE, { carte: false }, null],
    ["5. S sets aside", k("s", "KeyS"), {}, { genre: "mettreDeCote" }],
    ["5. S in a field is typing", k("s", "KeyS"), { dansUnChamp: true }, null],
    ["5. Minus buries", k("-", "Minus"), { reponseVisible: true }, { genre: "enterrer" }],
    ["5. Minus in a field is typing", k("-", "Minus"), { dansUnChamp: true }, null],
    ["5. Ctrl+Backspace deletes", CTRL_RETOUR, {}, { genre: "supprimer" }],
    [
      "5. Ctrl+Backspace deletes from a field too",
      CTRL_RETOUR,
      { dansUnChamp: true },
      { genre: "supprimer" },
    ],
    ["6. Space reveals", ESPACE, {}, { genre: "reveler" }],
    ["6. Enter reveals", k("Enter", "Enter"), {}, { genre: "reveler" }],
    ["6. Space in a field is typing", ESPACE, { dansUnChamp: true }, null],
    ["6. a digit does not rate before the answer", UN, {}, null],
    ["7. Space after the answer rates Bien", ESPACE, { reponseVisible: true }, { genre: "noter", note: 3 }],
    ["7. 1 rates Encore", UN, { reponseVisible: true }, { genre: "noter", note: 1 }],
    ["7. keypad 4 rates Facile", k("4", "Numpad4"), { reponseVisible: true }, { genre: "noter", note: 4 }],
    [
      "7. AZERTY 'é' on Digit2 rates Difficile",
      k("é", "Digit2"),
      { reponseVisible: true },
      { genre: "noter", note: 2 },
    ],
    ["7. H opens the context fields", k("h", "KeyH"), { reponseVisible: true }, { genre: "contextes" }],
    ["7. H before the answer does nothing", k("h", "KeyH"), {}, null],
    ["7. in a field, digits type digits", UN, { reponseVisible: true, dansUnChamp: true }, null],
    ["an unbound key does nothing", k("x", "KeyX"), { reponseVisible: true }, null],
  ])("%s", (_cas, evenement, etat, attendu) => {
    expect(gesteDeLaTouche(evenement, { ...BASE, ...etat })).toEqual(attendu);
  });
});
