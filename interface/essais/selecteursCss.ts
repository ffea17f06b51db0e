// Reads the selectors of a style sheet well enough to tell which classes it
// styles anywhere in the page (its "global" classes) from those it styles only
// inside one of them. Enough for our own sheets: comments, nested at-rules
// (@media, @supports), keyframes skipped, selector lists with :is/:has/:not.

export interface SelecteurLu {
  texte: string;
  // The classes of the first compound that names a class: a rule applies to
  // any element carrying them, wherever it sits. Compounds before it (":root",
  // "html", "body") match every page.
  globales: string[];
  // Every class the selector names, its global ones included.
  toutes: string[];
}

const CLASSE = /\.(-?[_a-zA-Z][\w-]*)/g;

function sansCommentaires(css: string): string {
  return css.replace(/\/\*[\s\S]*?\*\//g, "");
}

// Splits at the separators that stand outside parentheses and brackets.
function decouper(texte: string, separateur: (c: string) => boolean): string[] {
  const morceaux: string[] = [];
  let profondeur = 0;
  let courant = "";
  for (const c of texte) {
    if (c === "(" || c === "[") profondeur++;
    if (c === ")" || c === "]") profondeur--;
    if (profondeur === 0 && separateur(c)) {
      morceaux.push(courant);
      courant = "";
    } else courant += c;
  }
  morceaux.push(courant);
  return morceaux.map((m) => m.trim()).filter((m) => m !== "");
}

// The classes a compound names itself, leaving out those inside :not(),
// :has() and the like (they filter, they do not place the rule).
function classesPropres(compose: string): string[] {
  let dehors = "";
  let profondeur = 0;
  for (const c of compose) {
    if (c === "(") profondeur++;
    if (profondeur === 0) dehors += c;
    if (c === ")") profondeur--;
  }
  return [...dehors.matchAll(CLASSE)].map((m) => m[1] as string);
}

export function lireSelecteur(texte: string): SelecteurLu {
  const composes = decouper(texte, (c) => /[\s>+~]/.test(c));
  const premier = composes.find((compose) => classesPropres(compose).length > 0);
  return {
    texte,
    globales: premier ? classesPropres(premier) : [],
    toutes: [...new Set([...texte.matchAll(CLASSE)].map((m) => m[1] as string))],
  };
}

// Every selector of the sheet's style rules, at any depth of @media.
export function selecteursDeLaFeuille(css: string): SelecteurLu[] {
  const texte = sansCommentaires(css);
  const lus: SelecteurLu[] = [];
  let prelude = "";
  // Prelude of each open block, to know a block of rules from a block of
  // declarations and to skip keyframes.
  const pile: ("regles" | "declarations" | "ignore")[] = ["regles"];
  for (const c of texte) {
    if (c === "{") {
      const tete = prelude.trim();
      const parent = pile[pile.length - 1];
      if (parent !== "regles") pile.push("ignore");
      else if (tete.startsWith("@"))
        pile.push(/^@(media|supports|layer|container)\b/.test(tete) ? "regles" : "ignore");
      else {
        for (const selecteur of decouper(tete, (s) => s === ",")) lus.push(lireSelecteur(selecteur));
        pile.push("declarations");
      }
      prelude = "";
    } else if (c === "}") {
      pile.pop();
      prelude = "";
    } else if (c === ";" && pile[pile.length - 1] === "regles") prelude = "";
    else prelude += c;
  }
  return lus;
}

export interface Fuite {
  classe: string;
  // The sheet that styles the class wherever it is…
  globaleDans: string;
  // …and a sheet whose elements carry it.
  utiliseeDans: string;
}

// A class that one sheet styles anywhere in the page and that another sheet
// names: once both sheets are in the page (they stay after their screen has
// gone), the first restyles the second's elements.
export function fuitesEntreFeuilles(feuilles: readonly { nom: string; css: string }[]): Fuite[] {
  const lues = feuilles.map(({ nom, css }) => {
    const selecteurs = selecteursDeLaFeuille(css);
    return {
      nom,
      globales: new Set(selecteurs.flatMap((s) => s.globales)),
      toutes: new Set(selecteurs.flatMap((s) => s.toutes)),
    };
  });
  const fuites: Fuite[] = [];
  for (const a of lues)
    for (const b of lues)
      if (a !== b)
        for (const classe of a.globales)
          if (b.toutes.has(classe)) fuites.push({ classe, globaleDans: a.nom, utiliseeDans: b.nom });
  return fuites;
}
