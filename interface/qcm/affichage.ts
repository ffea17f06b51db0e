// A question's texts turned into display HTML. Formulas are rendered from
// the raw text, and only the text around them is escaped: escaping first
// would turn "a < b" inside a formula into "&lt;" before KaTeX reads it.
// Images (an <img> with a media key) are the only markup a text keeps; each
// goes through the shared cleaner alone. Everything else is shown as text.

import katex from "katex";
import { nettoyerHtml } from "../src/lib/html/nettoyerHtml";

// A received file may carry a formula built to blow up the renderer.
const FORMULE_MAX = 2000;

function rendreFormule(source: string, displayMode: boolean): string | null {
  if (source.trim() === "" || source.length > FORMULE_MAX) return null;
  try {
    return katex.renderToString(source, {
      displayMode,
      throwOnError: true,
      trust: false,
      strict: "ignore",
      maxSize: 20,
      maxExpand: 200,
    });
  } catch {
    return null;
  }
}

const echapper = (texte: string): string =>
  texte
    .replace(/&/g, "&amp;")
    .replace(/</g, "&lt;")
    .replace(/>/g, "&gt;")
    .replace(/"/g, "&quot;")
    .replace(/\r?\n/g, "<br>");

// Plain text with "$$…$$" and "$…$" formulas; a formula that fails, or a
// lone "$" (a price), stays as written.
function texteAvecFormules(texte: string): string {
  let sortie = "";
  let copie = 0;
  let i = 0;
  while (i < texte.length) {
    const d = texte.indexOf("$", i);
    if (d < 0) break;
    const double = texte[d + 1] === "$";
    const ouverture = double ? 2 : 1;
    const f = texte.indexOf(double ? "$$" : "$", d + ouverture);
    if (f < 0 || f === d + ouverture) {
      i = d + ouverture;
      continue;
    }
    const rendu = rendreFormule(texte.slice(d + ouverture, f), double);
    if (rendu !== null) {
      sortie += echapper(texte.slice(copie, d)) + rendu;
      copie = f + ouverture;
    }
    i = f + ouverture;
  }
  return sortie + echapper(texte.slice(copie));
}

const IMAGE = /<img\b[^>]*>/gi;

export function texteQcmEnHtml(texte: string): string {
  if (texte === "") return "";
  let sortie = "";
  let debut = 0;
  for (const trouve of texte.matchAll(IMAGE)) {
    sortie += texteAvecFormules(texte.slice(debut, trouve.index));
    sortie += nettoyerHtml(trouve[0], "carte");
    debut = trouve.index + trouve[0].length;
  }
  return sortie + texteAvecFormules(texte.slice(debut));
}

// The plain text of a prompt, for titles and the mistake notebook.
export function texteBrut(texte: string): string {
  return texte.replace(IMAGE, " ").replace(/\s+/g, " ").trim();
}
