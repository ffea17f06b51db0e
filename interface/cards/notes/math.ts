// TeX between "$$" (display) or single "$" (inline), rendered with KaTeX.
// Formulas are looked for in text only, never inside a tag, so a "$" in an
// attribute cannot splice rendered markup into the middle of an element.

import katex from "katex";
import { decoderEntites } from "./entites";

function rendre(source: string, displayMode: boolean): string | null {
  try {
    return katex.renderToString(decoderEntites(source), {
      displayMode,
      throwOnError: true,
      trust: false,
      strict: "ignore",
      maxSize: 100,
    });
  } catch {
    return null;
  }
}

// A failing formula keeps its source text, delimiters included; a "$" without
// a closing one (a price) stays text.
function rendreTexte(texte: string): string {
  let sortie = "";
  let copie = 0;
  let i = 0;
  for (;;) {
    const d = texte.indexOf("$", i);
    if (d < 0) break;
    if (texte[d + 1] === "$") {
      const f = texte.indexOf("$", d + 2);
      if (f > d + 2 && texte[f + 1] === "$") {
        const rendu = rendre(texte.slice(d + 2, f), true);
        if (rendu !== null) {
          sortie += texte.slice(copie, d) + rendu;
          copie = f + 2;
        }
        i = f + 2;
        continue;
      }
    }
    const f = texte.indexOf("$", d + 1);
    if (f > d + 1) {
      const rendu = rendre(texte.slice(d + 1, f), false);
      if (rendu !== null) {
        sortie += texte.slice(copie, d) + rendu;
        copie = f + 1;
      }
      i = f + 1;
      continue;
    }
    i = d + 1;
  }
  return copie === 0 ? texte : sortie + texte.slice(copie);
}

export function renderCardMath(html: string): string {
  if (!html.includes("$")) return html;
  return html
    .split(/(<[^>]*>)/)
    .map((morceau) => (morceau.startsWith("<") ? morceau : rendreTexte(morceau)))
    .join("");
}
