// @vitest-environment happy-dom
import { cleanup, render, screen } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { fixerLangue } from "../../src/lib/i18n/langue";
import { definirStockageLocal } from "../../hote/reglagesLocaux";
import { EditeurTexte } from "./EditeurTexte";

vi.mock("../../shell/api", () => ({
  api: {
    checkDuplicate: vi.fn(async () => ({ duplicate: false })),
    updateNote: vi.fn(async () => undefined),
    createNote: vi.fn(async () => ({ noteId: "n", cards: 1 })),
  },
}));
const nettoyer = vi.hoisted(() =>
  vi.fn((html: string) => `<i class="nettoye">${/<b>(\w+)<\/b>/.exec(html)?.[1] ?? ""}</i>`),
);
vi.mock("../notes/sanitise", () => ({ sanitiseCardHtml: nettoyer }));
vi.mock("../notes/magasinImages", () => ({
  urlImage: vi.fn(async () => "data:image/gif;base64,R0lGODlhAQABAAAAACw="),
  enregistrerImage: vi.fn(async () => "img:nouvelle.png"),
}));

beforeEach(() => {
  const valeurs = new Map<string, string>();
  definirStockageLocal({
    getItem: (c) => valeurs.get(c) ?? null,
    setItem: (c, v) => void valeurs.set(c, v),
    removeItem: (c) => void valeurs.delete(c),
  });
  fixerLangue("fr");
  nettoyer.mockClear();
});
afterEach(() => {
  cleanup();
  fixerLangue(null);
  definirStockageLocal(null);
});

const zone = (nom: string) => screen.getByRole("textbox", { name: nom });

// The cleaning itself is checked in a real browser (cards/notes/sanitise.test.ts):
// a DOM double does not parse HTML faithfully enough for it. Here the editor
// must hand every field it loads to the cleaner and show only what comes back.
describe("the text-card editor opening a received note", () => {
  const HOSTILE = '<meta http-equiv="refresh" content="0;url=https://ailleurs.example/">';
  it.each([
    { type: "basic" as const, champs: { front: "Recto", back: "Verso", extra: "Extra (verso)" } },
    { type: "basic_reversed" as const, champs: { front: "Recto", back: "Verso" } },
    { type: "cloze" as const, champs: { text: "Texte", extra: "Extra (verso)" } },
  ])("shows the $type note's fields only as the cleaner returns them", ({ type, champs }) => {
    const fields = Object.fromEntries(Object.keys(champs).map((cle) => [cle, `<b>${cle}</b>${HOSTILE}`]));
    render(<EditeurTexte type={type} deckId="d" note={{ id: "n", fields }} />);
    for (const [cle, nom] of Object.entries(champs)) {
      expect(nettoyer).toHaveBeenCalledWith(`<b>${cle}</b>${HOSTILE}`);
      expect(zone(nom).innerHTML).toBe(`<i class="nettoye">${cle}</i>`);
    }
  });
});
