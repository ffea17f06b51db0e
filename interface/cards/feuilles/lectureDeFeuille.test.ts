import { describe, expect, it } from "vitest";
import {
  decouper,
  deviner,
  EN_TETE_SEUL,
  estDuHtml,
  FEUILLE_VIDE,
  nomDuDeck,
  readSheet,
  UNE_SEULE_COLONNE,
} from "./lectureDeFeuille";

const notes = (texte: string) =>
  readSheet(texte, "f.csv").notes.map(({ type, fields, tags }) => ({ type, fields, tags }));

describe("the separator", () => {
  it.each([
    ["tabs win over commas", "a\tb, c\n", "\t"],
    ["semicolons", "a;b;c,d\n", ";"],
    ["commas", "a,b\n", ","],
    ["a tie goes to the earlier of tab, ; and ,", "a;b,c\n", ";"],
    ["a tie between tab and comma", "a\tb,c\n", "\t"],
    ["none gives tab", "un mot\n", "\t"],
    ["only the first non-blank line counts", "\n  \na;b\nc,d,e,f\n", ";"],
  ])("%s", (_, texte, attendu) => {
    expect(deviner(texte)).toBe(attendu);
  });
});

describe("cells and rows", () => {
  it.each([
    [
      "a quoted ';' cell keeps the separator and the line break",
      'recto;verso\n"a;b\nc";d\n',
      ";",
      [
        ["recto", "verso"],
        ["a;b\nc", "d"],
      ],
    ],
    ["doubled quotes stand for one", '"il dit ""oui""";x', ";", [['il dit "oui"', "x"]]],
    ["text after a closing quote stays in the cell", '"ab"cd,e', ",", [["abcd", "e"]]],
    ["a cell still wrapped in quotes loses them", '"""a""";b', ";", [["a", "b"]]],
    ["tabs: quotes mean nothing", '"a\t"b"\n', "\t", [['"a', '"b"']]],
    [
      "a final row without line break is kept",
      "a;b\nc;d",
      ";",
      [
        ["a", "b"],
        ["c", "d"],
      ],
    ],
    [
      "blank rows are dropped",
      "a;b\n ; \n\nc;d\n",
      ";",
      [
        ["a", "b"],
        ["c", "d"],
      ],
    ],
  ] as const)("%s", (_, texte, separateur, attendu) => {
    expect(decouper(texte, separateur)).toEqual(attendu);
  });
});

describe("markup in a cell", () => {
  it.each([
    ["a < b", false],
    ["<b>gras</b>", true],
    ["x<br/>y", true],
    ["x<br />y", true],
    ['<img src="a.png">', true],
    ["<BR>", true],
    ["<script>alert(1)</script>", false],
    ["<bold>", false],
    ["1 <i", false],
  ])("%s → %s", (cellule, attendu) => {
    expect(estDuHtml(cellule)).toBe(attendu);
  });
});

describe("reading a sheet", () => {
  it.each([
    [
      "a ';' sheet with a quoted cell holding a ';' and a line break",
      'terme;définition\n"rein;néphron\nfiltre";organe\n',
      [{ type: "basic", fields: { front: "rein;néphron<br>filtre", back: "organe" }, tags: [] }],
    ],
    [
      "a tab sheet whose cells begin with a quote keeps the quotes",
      '"Cœur"\t"organe"\n',
      [{ type: "basic", fields: { front: '"Cœur"', back: '"organe"' }, tags: [] }],
    ],
    [
      "a single column of cloze sentences",
      "Le {{c1::rein}} filtre.\nLe {{c1::foie}} {{c2::détoxifie}}.\n",
      [
        { type: "cloze", fields: { text: "Le {{c1::rein}} filtre." }, tags: [] },
        { type: "cloze", fields: { text: "Le {{c1::foie}} {{c2::détoxifie}}." }, tags: [] },
      ],
    ],
    [
      "a header naming terme and définition in any case",
      "TERME;Définition\nrein;organe\n",
      [{ type: "basic", fields: { front: "rein", back: "organe" }, tags: [] }],
    ],
    [
      "a first line naming recto twice is a card",
      "recto;recto\nrein;organe\n",
      [
        { type: "basic", fields: { front: "recto", back: "recto" }, tags: [] },
        { type: "basic", fields: { front: "rein", back: "organe" }, tags: [] },
      ],
    ],
    [
      "'a < b' is escaped, a bold pair stays markup",
      "a < b & c;<b>gras</b>\n",
      [{ type: "basic", fields: { front: "a &lt; b &amp; c", back: "<b>gras</b>" }, tags: [] }],
    ],
    [
      "a cloze row keeps its text and tags, not its remarque",
      "recto\tverso\ttexte\tremarque\ttags\n\t\tLe {{c1::rein}}\tà revoir\trein,filtration\n",
      [{ type: "cloze", fields: { text: "Le {{c1::rein}}" }, tags: ["rein", "filtration"] }],
    ],
    [
      "a question row of the assistant's format keeps its remarque as extra",
      "recto\tverso\ttexte\tremarque\ttags\nRôle ?\tFiltrer\t\tvoir TD\trein\n",
      [{ type: "basic", fields: { front: "Rôle ?", back: "Filtrer", extra: "voir TD" }, tags: ["rein"] }],
    ],
    [
      "without header: front, back, extra, tags, then extra again",
      "a;b;c;t1 t2;d;e\n",
      [{ type: "basic", fields: { front: "a", back: "b", extra: "c<br>d<br>e" }, tags: ["t1", "t2"] }],
    ],
    [
      "a text column becomes the front of a plain row",
      "texte,verso\nune idée,sa suite\n",
      [{ type: "basic", fields: { front: "une idée", back: "sa suite" }, tags: [] }],
    ],
    [
      "an unknown header column is ignored",
      "question;réponse;auteur\nQ;R;moi\n",
      [{ type: "basic", fields: { front: "Q", back: "R" }, tags: [] }],
    ],
    [
      "a byte-order mark and CR LF line ends",
      "\uFEFFrecto;verso\r\nQ;R\rQ2;R2\r\n",
      [
        { type: "basic", fields: { front: "Q", back: "R" }, tags: [] },
        { type: "basic", fields: { front: "Q2", back: "R2" }, tags: [] },
      ],
    ],
    [
      "a line break inside a plain cell becomes <br>",
      'recto;verso\n"un\ndeux";x\n',
      [{ type: "basic", fields: { front: "un<br>deux", back: "x" }, tags: [] }],
    ],
    [
      "a row without front is still read (the importer rejects it)",
      ";seul verso\nQ;R\n",
      [
        { type: "basic", fields: { back: "seul verso" }, tags: [] },
        { type: "basic", fields: { front: "Q", back: "R" }, tags: [] },
      ],
    ],
  ])("%s", (_, texte, attendu) => {
    expect(notes(texte)).toEqual(attendu);
  });

  it.each([
    ["an empty file", "", FEUILLE_VIDE],
    ["blank lines only", "\n \n;\n", FEUILLE_VIDE],
    ["a header alone", "recto;verso\n", EN_TETE_SEUL],
    ["a single column of plain words", "rein\nfoie\ncœur\n", UNE_SEULE_COLONNE],
    ["a comma sheet read with the wrong columns", "rein foie\n", UNE_SEULE_COLONNE],
  ])("%s fails with its message", (_, texte, message) => {
    expect(() => readSheet(texte, "f.csv")).toThrow(message);
  });

  it("counts every image as missing and names the deck after the file", () => {
    const lu = readSheet(
      '<img src="schema.png">;x\n<img onerror="alert(1)" src=a.png>;<img>\n',
      "a/b/Rein.CSV",
    );
    expect(lu.mediaManquants).toEqual(["schema.png", "a.png", "image"]);
    expect(lu.name).toBe("Rein");
    expect(lu.source).toBe("texte");
  });

  it.each([
    ["Physiologie rénale.tsv", "Physiologie rénale"],
    ["dossier/  Cours .TXT", "Cours"],
    [".csv", "Deck importé"],
    ["notes.json", "notes.json"],
  ])("the deck of %s is named %s", (fichier, nom) => {
    expect(nomDuDeck(fichier)).toBe(nom);
  });
});
