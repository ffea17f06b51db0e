// Every sheet of the interface stays in the page once its screen has been
// shown, so no sheet may style, wherever it is, a class that another sheet
// uses: the decks screen's masks at 0.85 opacity once let the answers read
// through the review's masks, and the note editor's 26-pixel colour grid once
// squeezed the first-run chooser's profiles.

import { readdirSync, readFileSync } from "node:fs";
import { dirname, join, relative } from "node:path";
import { fileURLToPath } from "node:url";
import { describe, expect, it } from "vitest";
import { fuitesEntreFeuilles, lireSelecteur, selecteursDeLaFeuille } from "./essais/selecteursCss";

const INTERFACE = dirname(fileURLToPath(import.meta.url));

function feuillesDe(dossier: string): { nom: string; css: string }[] {
  return readdirSync(dossier, { withFileTypes: true }).flatMap((entree) => {
    const chemin = join(dossier, entree.name);
    if (entree.isDirectory())
      return ["node_modules", "dist", ".git"].includes(entree.name) ? [] : feuillesDe(chemin);
    return entree.name.endsWith(".css")
      ? [{ nom: relative(INTERFACE, chemin), css: readFileSync(chemin, "utf8") }]
      : [];
  });
}

describe("the interface's style sheets", () => {
  it("are all found, the shell's and every screen's", () => {
    const noms = feuillesDe(INTERFACE).map((f) => f.nom);
    expect(noms).toEqual(
      expect.arrayContaining([
        "shell/coquille.css",
        "cards/ecrans/cadre.css",
        "cards/ecrans/decks.css",
        "cards/ecrans/choix.css",
        "cards/ecrans/revision/revision.css",
        "cards/ecrans/revision/occlusion.css",
      ]),
    );
  });

  it("never style, page-wide, a class that another sheet uses", () => {
    expect(fuitesEntreFeuilles(feuillesDe(INTERFACE))).toEqual([]);
  });
});

describe("the check between sheets", () => {
  it.each([
    {
      cas: "the editor's masks, page-wide, against the review's",
      a: ".masque { opacity: 0.85; }",
      b: ".revision-occlusion .masque { background: #ef4444; }",
      fuites: [{ classe: "masque", globaleDans: "a", utiliseeDans: "b" }],
    },
    {
      cas: "the editor's colour grid against the chooser's, both page-wide",
      a: ".pastilles { grid-template-columns: repeat(5, 26px); }",
      b: ".pastilles { display: flex; }",
      fuites: [
        { classe: "pastilles", globaleDans: "a", utiliseeDans: "b" },
        { classe: "pastilles", globaleDans: "b", utiliseeDans: "a" },
      ],
    },
    {
      cas: "a class styled page-wide inside a media query",
      a: "@media (max-width: 800px) { .actions { gap: 2px; } }",
      b: ".fin .actions { gap: 8px; }",
      fuites: [{ classe: "actions", globaleDans: "a", utiliseeDans: "b" }],
    },
    {
      cas: "each sheet under its own root",
      a: ".ecran-decks .masque { opacity: 0.85; } .ecran-decks .pastilles { gap: 6px; }",
      b: ".revision-occlusion .masque { opacity: 1; } .dialogue .pastilles { gap: 6px; }",
      fuites: [],
    },
    {
      cas: "a root reached through :root or filtered by :has()",
      a: ":root:not([data-theme]) .cadre { color: red; } .cadre:has(.masque) { gap: 1px; }",
      b: ".vue .masque { opacity: 1; }",
      fuites: [],
    },
    {
      cas: "keyframe steps and declarations are not selectors",
      a: "@keyframes tourne { from { opacity: 0.5; } to { opacity: 1; } } .a { background: url(x.masque); }",
      b: ".vue .to, .vue .from, .vue .masque { opacity: 1; }",
      fuites: [],
    },
  ])("$cas", ({ a, b, fuites }) => {
    expect(
      fuitesEntreFeuilles([
        { nom: "a", css: a },
        { nom: "b", css: b },
      ]),
    ).toEqual(fuites);
  });

  it.each([
    { selecteur: ".masque", globales: ["masque"], toutes: ["masque"] },
    { selecteur: ".masque.teste", globales: ["masque", "teste"], toutes: ["masque", "teste"] },
    { selecteur: "html .vue > .masque", globales: ["vue"], toutes: ["vue", "masque"] },
    { selecteur: '.vue [data-x="a b"] .masque', globales: ["vue"], toutes: ["vue", "masque"] },
    { selecteur: "button:not(.danger)", globales: [], toutes: ["danger"] },
  ])("reads $selecteur", ({ selecteur, globales, toutes }) => {
    expect(lireSelecteur(selecteur)).toEqual({ texte: selecteur, globales, toutes });
  });

  it("reads every rule of a sheet, commas inside :is() kept together", () => {
    expect(
      selecteursDeLaFeuille("/* .x { } */ .a, :is(.b, .c) .d { color: red; } @media print { .e { } }").map(
        (s) => s.texte,
      ),
    ).toEqual([".a", ":is(.b, .c) .d", ".e"]);
  });
});
