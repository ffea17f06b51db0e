// @vitest-environment happy-dom
import { cleanup, render } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it } from "vitest";
import { fixerLangue, type Langue } from "../../../src/lib/i18n/langue";
import { definirStockageLocal } from "../../../hote/reglagesLocaux";
import { nouvelleSeance } from "../../revision/seance";
import type { QueueItem } from "../../queue/items";
import type { NoteFields } from "../../notes/types";
import { PanneauSeance } from "./PanneauSeance";

const MAINTENANT = Date.parse("2026-03-29T08:00:00.000Z");

beforeEach(() => {
  const valeurs = new Map<string, string>();
  definirStockageLocal({
    getItem: (c) => valeurs.get(c) ?? null,
    setItem: (c, v) => void valeurs.set(c, v),
    removeItem: (c) => void valeurs.delete(c),
  });
});
afterEach(() => {
  cleanup();
  fixerLangue(null);
  definirStockageLocal(null);
});

const carte = (noteType: string, fields: NoteFields = {}): QueueItem => ({
  cardId: "c",
  templateIndex: 0,
  noteId: "n",
  noteType,
  fields,
  preview: {
    1: "2026-03-29T08:01:00.000Z",
    2: "2026-03-29T08:05:00.000Z",
    3: "2026-03-29T08:10:00.000Z",
    4: "2026-04-02T08:00:00.000Z",
  },
});

// The panel's terms and their values, in order.
const lignes = (titre: string): [string, string][] => {
  const section = [...document.querySelectorAll(".revision-panneau section")].find(
    (s) => s.querySelector("h4")?.textContent === titre,
  );
  const termes = [...(section?.querySelectorAll("dt") ?? [])].map((dt) => dt.textContent ?? "");
  const valeurs = [...(section?.querySelectorAll("dd") ?? [])].map((dd) => dd.textContent ?? "");
  return termes.map((t, i) => [t, valeurs[i] ?? ""]);
};

const monter = (item: QueueItem) =>
  render(<PanneauSeance seance={nouvelleSeance(MAINTENANT)} item={item} maintenant={MAINTENANT} />);

describe("the review's side panel", () => {
  it.each<[Langue, string, NoteFields, string, string]>([
    ["fr", "basic_reversed", {}, "Inversée", "Inversée"],
    ["fr", "image_occlusion", {}, "Occlusion", "Occlusion"],
    ["fr", "basic", { typein: true }, "Saisie", "Basique"],
    ["fr", "basic", {}, "Basique", "Basique"],
    ["en", "basic_reversed", {}, "Reversed", "Reversed"],
    ["fr", "inconnu", {}, "Carte", "Carte"],
  ])(
    "(%s) names a %s card by its kind and model, never by the stored name",
    (langue, type, fields, genre, modele) => {
      fixerLangue(langue);
      monter(carte(type, fields));
      const [[, leGenre], [, leModele]] = lignes(langue === "fr" ? "Carte" : "Card") as [
        [string, string],
        [string, string],
      ];
      expect([leGenre, leModele]).toEqual([genre, modele]);
    },
  );

  it("lists every key that works, each once", () => {
    fixerLangue("fr");
    monter(carte("basic"));
    expect(lignes("Raccourcis")).toEqual([
      ["Révéler", "Entrée / Espace"],
      ["Noter", "1 – 4"],
      ["Contexte", "H"],
      ["Annuler", expect.stringMatching(/^(⌘Z \/ ⌃Z|Ctrl\+Z)$/)],
      ["De côté", "S"],
      ["Enterrer", "-"],
      ["Supprimer", expect.stringMatching(/^(⌘⌫ \/ ⌃⌫ \/ ⌘Suppr \/ ⌃Suppr|Ctrl\+⌫ \/ Ctrl\+Suppr)$/)],
    ]);
  });
});
