// Finds French texts the interface shows without passing them through the
// translation functions: the text between JSX tags, the literal values of
// the attributes a person reads, literals shown as a JSX child, and any
// other literal written in French (accented letters, French quotation
// marks). Each is a text the English reader would see in French.

import ts from "typescript";
import { readFileSync } from "node:fs";
import { relative, sep } from "node:path";
import { RACINE_INTERFACE, sourcesDeLInterface } from "./textesDeLInterface";

export interface TexteEnClair {
  texte: string;
  ou: string;
}

// The calls whose literal arguments are translated, or are not shown.
const APPELS_EXEMPTS = new Set([
  "traduire",
  "aTraduire",
  "accorder",
  "traduireAvecElements",
  "traduireErreur",
  "traduireEnContexte",
  "require",
  // Log lines are for the developer, not shown.
  "journaliser",
  "avertir",
]);
const OBJETS_EXEMPTS = new Set(["console"]);

// Names that read the same in every language; the workshop's files beside
// a document are named so in every vault, whatever the reader's language.
const NOMS_PROPRES = new Set([
  "Orbilane",
  "VANTREL",
  "orbilane.db",
  "Cours/",
  "Decks/",
  "Annoté —",
  "— annoté.pdf",
]);

// Attributes read by a person (or by a screen reader).
const ATTRIBUTS_LUS = new Set(["title", "placeholder", "aria-label", "alt", "label", "aria-description"]);

const LETTRE = /\p{L}/u;
const FRANCAIS = /[àâäçéèêëîïôöùûüÿœæÀÂÄÇÉÈÊËÎÏÔÖÙÛÜŸŒÆ«»…]/;

function nomAppele(appel: ts.CallExpression | ts.NewExpression): { nom: string; objet: string | null } {
  const e = appel.expression;
  if (ts.isIdentifier(e)) return { nom: e.text, objet: null };
  if (ts.isPropertyAccessExpression(e))
    return { nom: e.name.text, objet: ts.isIdentifier(e.expression) ? e.expression.text : null };
  return { nom: "", objet: null };
}

// Whether the literal is handed to a translation (or a log) call, directly
// or through a conditional choosing between literals.
// Failure texts (thrown, or handed to an error) are translated where they
// are shown, through traduireErreur.
function dansUnAppelExempt(noeud: ts.Node): boolean {
  for (let parent = noeud.parent; parent; parent = parent.parent) {
    if (ts.isThrowStatement(parent)) return true;
    if (ts.isNewExpression(parent)) return /(Error|Erreur)$/.test(nomAppele(parent).nom);
    if (ts.isCallExpression(parent)) {
      const { nom, objet } = nomAppele(parent);
      if (APPELS_EXEMPTS.has(nom) || (objet !== null && OBJETS_EXEMPTS.has(objet))) return true;
      return false;
    }
    if (
      ts.isConditionalExpression(parent) ||
      ts.isParenthesizedExpression(parent) ||
      ts.isTemplateSpan(parent) ||
      ts.isTemplateExpression(parent) ||
      (ts.isBinaryExpression(parent) &&
        [ts.SyntaxKind.BarBarToken, ts.SyntaxKind.QuestionQuestionToken, ts.SyntaxKind.PlusToken].includes(
          parent.operatorToken.kind,
        ))
    )
      continue;
    return false;
  }
  return false;
}

// Whether the literal is what a JSX child or a read attribute shows,
// directly or through a conditional.
function montreParJsx(noeud: ts.Node): boolean {
  for (let parent = noeud.parent; parent; parent = parent.parent) {
    if (ts.isJsxExpression(parent)) {
      const porteur = parent.parent;
      if (ts.isJsxAttribute(porteur)) return ATTRIBUTS_LUS.has(porteur.name.getText());
      return ts.isJsxElement(porteur) || ts.isJsxFragment(porteur);
    }
    if (
      ts.isConditionalExpression(parent) ||
      ts.isParenthesizedExpression(parent) ||
      ts.isTemplateSpan(parent) ||
      ts.isTemplateExpression(parent) ||
      (ts.isBinaryExpression(parent) &&
        [
          ts.SyntaxKind.BarBarToken,
          ts.SyntaxKind.QuestionQuestionToken,
          ts.SyntaxKind.AmpersandAmpersandToken,
        ].includes(parent.operatorToken.kind))
    ) {
      // A literal tested by a condition is not what is shown.
      if (ts.isConditionalExpression(parent) && parent.condition === noeud) return false;
      noeud = parent;
      continue;
    }
    return false;
  }
  return false;
}

function texteDuLitteral(noeud: ts.Node): string | null {
  if (ts.isStringLiteral(noeud) || ts.isNoSubstitutionTemplateLiteral(noeud)) return noeud.text;
  if (ts.isTemplateExpression(noeud))
    return [noeud.head.text, ...noeud.templateSpans.map((s) => `{…}${s.literal.text}`)].join("");
  return null;
}

// Literals that are names for the program, not texts: module paths,
// types, object keys, comparisons.
function estUnNom(noeud: ts.Node): boolean {
  const parent = noeud.parent;
  if (!parent) return false;
  if (ts.isImportDeclaration(parent) || ts.isExportDeclaration(parent) || ts.isImportTypeNode(parent))
    return true;
  if (ts.isLiteralTypeNode(parent)) return true;
  if ((ts.isPropertyAssignment(parent) || ts.isPropertySignature(parent)) && parent.name === noeud)
    return true;
  if (ts.isElementAccessExpression(parent) && parent.argumentExpression === noeud) return true;
  if (ts.isBinaryExpression(parent) && /^(==|===|!=|!==)$/.test(parent.operatorToken.getText())) return true;
  if (ts.isCaseClause(parent)) return true;
  return false;
}

export function textesHorsTraduction(
  fichiers = sourcesDeLInterface().filter((chemin) => !chemin.includes(`${sep}tests${sep}`)),
): TexteEnClair[] {
  return fichiers.flatMap((chemin) =>
    textesHorsTraductionDe(relative(RACINE_INTERFACE, chemin), readFileSync(chemin, "utf8")),
  );
}

// `nom` ends in ".tsx" for a source holding JSX.
export function textesHorsTraductionDe(nom: string, contenu: string): TexteEnClair[] {
  const trouves: TexteEnClair[] = [];
  {
    const source = ts.createSourceFile(
      nom,
      contenu,
      ts.ScriptTarget.Latest,
      true,
      nom.endsWith(".tsx") ? ts.ScriptKind.TSX : ts.ScriptKind.TS,
    );
    const noter = (noeud: ts.Node, brut: string) => {
      const texte = brut.trim();
      if (NOMS_PROPRES.has(texte) || (texte.match(/\p{L}/gu) ?? []).length < 2) return;
      const { line } = source.getLineAndCharacterOfPosition(noeud.getStart(source));
      trouves.push({ texte, ou: `${nom}:${line + 1}` });
    };
    const visiter = (noeud: ts.Node): void => {
      if (ts.isJsxText(noeud)) {
        if (LETTRE.test(noeud.text)) noter(noeud, noeud.text.replace(/\s+/g, " "));
      } else if (ts.isJsxAttribute(noeud)) {
        const valeur = noeud.initializer;
        if (
          valeur &&
          ts.isStringLiteral(valeur) &&
          ATTRIBUTS_LUS.has(noeud.name.getText()) &&
          LETTRE.test(valeur.text)
        )
          noter(valeur, valeur.text);
      } else {
        const texte = texteDuLitteral(noeud);
        if (texte !== null) {
          const lisible = texte.replace(/\{…\}/g, "");
          if (
            LETTRE.test(lisible) &&
            !dansUnAppelExempt(noeud) &&
            !estUnNom(noeud) &&
            (montreParJsx(noeud) || FRANCAIS.test(lisible))
          )
            noter(noeud, texte);
          if (ts.isTemplateExpression(noeud)) {
            noeud.templateSpans.forEach((s) => visiter(s.expression));
            return;
          }
        }
      }
      ts.forEachChild(noeud, visiter);
    };
    visiter(source);
  }
  return trouves;
}
