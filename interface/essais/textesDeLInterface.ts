// Reads the sources for the French texts the interface shows: the literal
// arguments of the translation functions, and the host's own failure texts.

import ts from "typescript";
import { readdirSync, readFileSync, statSync } from "node:fs";
import { join, relative, resolve } from "node:path";
import { fileURLToPath } from "node:url";

export const RACINE_INTERFACE = resolve(fileURLToPath(new URL("..", import.meta.url)));
export const RACINE_HOTE = resolve(RACINE_INTERFACE, "../host/src");

const DOSSIERS = [
  "src",
  "hote",
  "shell",
  "store",
  "link",
  "cards",
  "library",
  "planning",
  "qcm",
  "dashboard",
];

function fichiers(dossier: string, garder: (chemin: string) => boolean): string[] {
  let noms: string[];
  try {
    noms = readdirSync(dossier);
  } catch {
    return [];
  }
  const trouves: string[] = [];
  for (const nom of noms) {
    const chemin = join(dossier, nom);
    if (statSync(chemin).isDirectory()) trouves.push(...fichiers(chemin, garder));
    else if (garder(chemin)) trouves.push(chemin);
  }
  return trouves;
}

const LITTERAL = String.raw`(?:"((?:[^"\\\n]|\\.)*)"|'((?:[^'\\\n]|\\.)*)'|\x60([^\x60$\\]*)\x60)`;

function decoder(trouve: RegExpExecArray, premier: number): string {
  const double = trouve[premier];
  const simple = trouve[premier + 1];
  const gabarit = trouve[premier + 2];
  if (double !== undefined) return JSON.parse(`"${double.replace(/\\'/g, "'")}"`) as string;
  if (simple !== undefined)
    return JSON.parse(`"${simple.replace(/\\'/g, "'").replace(/"/g, '\\"')}"`) as string;
  return gabarit ?? "";
}

export interface TexteTrouve {
  cles: string[]; // any one of them in the dictionary is enough
  ou: string;
}

// The interface's own sources: no tests, no dictionary.
export function sourcesDeLInterface(): string[] {
  return DOSSIERS.flatMap((dossier) =>
    fichiers(join(RACINE_INTERFACE, dossier), (chemin) => {
      if (!/\.(ts|tsx)$/.test(chemin) || /\.test\.tsx?$/.test(chemin)) return false;
      return !chemin.includes(join("i18n", "anglais"));
    }),
  );
}

export function textesDeLInterface(): TexteTrouve[] {
  const sources = sourcesDeLInterface();
  const motifs: { re: RegExp; cles: (trouve: RegExpExecArray) => string[][] }[] = [
    {
      re: new RegExp(
        String.raw`\b(?:traduire|aTraduire|traduireAvecElements|traduireErreur)\(\s*${LITTERAL}`,
        "g",
      ),
      cles: (t) => [[decoder(t, 1)]],
    },
    {
      re: new RegExp(String.raw`\baccorder\(\s*[^,()]+(?:\([^()]*\))?,\s*${LITTERAL},\s*${LITTERAL}`, "g"),
      cles: (t) => [[decoder(t, 1)], [decoder(t, 4)]],
    },
    {
      re: new RegExp(String.raw`\btraduireEnContexte\(\s*${LITTERAL},\s*${LITTERAL}`, "g"),
      cles: (t) => [[`${decoder(t, 1)}|${decoder(t, 4)}`, decoder(t, 4)]],
    },
  ];
  const trouves: TexteTrouve[] = [];
  for (const source of sources) {
    const texte = readFileSync(source, "utf8");
    for (const { re, cles } of motifs) {
      for (const trouve of texte.matchAll(re)) {
        const ligne = texte.slice(0, trouve.index).split("\n").length;
        for (const variantes of cles(trouve as RegExpExecArray)) {
          trouves.push({ cles: variantes, ou: `${relative(RACINE_INTERFACE, source)}:${ligne}` });
        }
      }
    }
  }
  return trouves;
}

// Texts in English already: carried through from libraries the host uses,
// or the lock's own diagnostic.
const TEXTES_DE_BIBLIOTHEQUES = new Set([
  "poisoned lock: another task failed inside",
  "Execute returned results - did you mean to call query?",
  "Multiple statements provided",
  "Wrong number of parameters passed to query. Got ",
  "stream did not contain valid UTF-8",
]);

// The part of a host failure text that the error translation looks up:
// the head before " : " (or ": "), else the whole text. Texts that start
// with a value cannot be looked up and are left out.
export function teteDeMessage(message: string): string | null {
  for (const separateur of [" : ", ": "]) {
    const position = message.indexOf(separateur);
    if (position > 0) {
      const tete = message.slice(0, position);
      return tete.includes("{}") ? null : tete;
    }
  }
  return message.includes("{}") ? null : message;
}

const LITTERAUX_CPP = String.raw`((?:"(?:[^"\
]|\.)*"\s*)+)`;

function joindreLitteraux(bloc: string): string {
  return [...bloc.matchAll(/"((?:[^"\\\n]|\\.)*)"/g)].map((m) => JSON.parse(`"${m[1]}"`) as string).join("");
}

// Every text a host command can fail with: the literal (adjacent literals
// joined) handed to CommandError, directly or through formatText, or the
// named constant handed to it.
export function messagesDeLHote(): TexteTrouve[] {
  const sources = fichiers(RACINE_HOTE, (chemin) => /\.(cpp|hpp)$/.test(chemin));
  const constantes = new Map<string, string>();
  for (const source of sources) {
    const texte = readFileSync(source, "utf8");
    const re = new RegExp(String.raw`constexpr\s+const\s+char\s*\*\s*(k\w+)\s*=\s*${LITTERAUX_CPP}`, "g");
    for (const trouve of texte.matchAll(re))
      constantes.set(trouve[1] ?? "", joindreLitteraux(trouve[2] ?? ""));
  }
  const re = new RegExp(String.raw`CommandError\(\s*(?:formatText\(\s*)?(?:${LITTERAUX_CPP}|(k\w+)\b)`, "g");
  const trouves: TexteTrouve[] = [];
  for (const source of sources) {
    const texte = readFileSync(source, "utf8");
    for (const trouve of texte.matchAll(re)) {
      const message = trouve[1] !== undefined ? joindreLitteraux(trouve[1]) : constantes.get(trouve[2] ?? "");
      if (message === undefined || TEXTES_DE_BIBLIOTHEQUES.has(message)) continue;
      const tete = teteDeMessage(message);
      if (tete === null) continue;
      const ligne = texte.slice(0, trouve.index).split("\n").length;
      trouves.push({ cles: [tete], ou: `${relative(RACINE_HOTE, source)}:${ligne}` });
    }
  }
  return trouves;
}

// The failure texts the interface throws itself (thrown, handed to an error,
// or rejected), traced through the constants that hold them. A value in a
// template reads "{}", as in the host's texts; the key is the whole text or
// its head before " : ", values included: the translation of failures
// matches such a text around its values.
export function textesDEchec(): TexteTrouve[] {
  return textesDEchecDe(
    sourcesDeLInterface().map((chemin) => ({
      nom: relative(RACINE_INTERFACE, chemin),
      contenu: readFileSync(chemin, "utf8"),
    })),
  );
}

export function textesDEchecDe(fichiers: readonly { nom: string; contenu: string }[]): TexteTrouve[] {
  const sources = fichiers.map(({ nom, contenu }) => ({
    nom,
    arbre: ts.createSourceFile(nom, contenu, ts.ScriptTarget.Latest, true),
  }));
  const constantes = new Map<string, string>();
  const texteDe = (noeud: ts.Expression): string | null => {
    if (ts.isStringLiteral(noeud) || ts.isNoSubstitutionTemplateLiteral(noeud)) return noeud.text;
    if (ts.isTemplateExpression(noeud))
      return noeud.head.text + noeud.templateSpans.map((s) => `{}${s.literal.text}`).join("");
    if (ts.isParenthesizedExpression(noeud) || ts.isAsExpression(noeud)) return texteDe(noeud.expression);
    if (
      ts.isCallExpression(noeud) &&
      ts.isIdentifier(noeud.expression) &&
      noeud.expression.text === "aTraduire"
    )
      return noeud.arguments[0] ? texteDe(noeud.arguments[0]) : null;
    if (ts.isIdentifier(noeud)) return constantes.get(noeud.text) ?? null;
    return null;
  };
  for (const { arbre } of sources) {
    const visiter = (noeud: ts.Node): void => {
      if (ts.isVariableDeclaration(noeud) && ts.isIdentifier(noeud.name) && noeud.initializer) {
        const texte = texteDe(noeud.initializer);
        if (texte !== null && /^[A-Z][A-Z0-9_]*$/.test(noeud.name.text))
          constantes.set(noeud.name.text, texte);
      }
      ts.forEachChild(noeud, visiter);
    };
    visiter(arbre);
  }
  const estUneErreur = (noeud: ts.Node): noeud is ts.NewExpression =>
    ts.isNewExpression(noeud) && /(Error|Erreur)$/.test(noeud.expression.getText());
  const trouves: TexteTrouve[] = [];
  for (const { nom, arbre } of sources) {
    const noter = (expression: ts.Expression | undefined) => {
      if (!expression) return;
      const message = texteDe(expression);
      if (message === null || !/\p{L}{2}/u.test(message)) return;
      const tete = teteDeMessage(message) ?? message;
      const { line } = arbre.getLineAndCharacterOfPosition(expression.getStart(arbre));
      const cles = tete === message ? [message] : [message, tete];
      trouves.push({ cles, ou: `${nom}:${line + 1}` });
    };
    const visiter = (noeud: ts.Node): void => {
      if (estUneErreur(noeud)) noter(noeud.arguments?.[0]);
      else if (ts.isThrowStatement(noeud) && !estUneErreur(noeud.expression)) noter(noeud.expression);
      else if (
        ts.isCallExpression(noeud) &&
        /^(reject|rejeter)$/.test(noeud.expression.getText().replace(/^Promise\./, "")) &&
        noeud.arguments[0] &&
        !estUneErreur(noeud.arguments[0])
      )
        noter(noeud.arguments[0]);
      ts.forEachChild(noeud, visiter);
    };
    visiter(arbre);
  }
  return trouves;
}
