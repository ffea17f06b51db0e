// The screens' look, put in the page once (the formula preview needs KaTeX's).

import feuilleKatex from "katex/dist/katex.min.css?inline";
import feuille from "./ecrans.css?inline";

export function poserLaFeuille(): void {
  if (document.getElementById("ecrans-cartes-feuille")) return;
  const style = document.createElement("style");
  style.id = "ecrans-cartes-feuille";
  style.textContent = feuilleKatex + feuille;
  document.head.append(style);
}
