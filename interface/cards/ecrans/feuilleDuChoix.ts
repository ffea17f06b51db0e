// The look of the choosers and of the self-test run, put in the page once,
// after the flashcard screens' own.

import feuille from "./choix.css?inline";
import { poserLaFeuille } from "./feuille";

export function poserLaFeuilleDuChoix(): void {
  poserLaFeuille();
  if (document.getElementById("choix-cartes-feuille")) return;
  const style = document.createElement("style");
  style.id = "choix-cartes-feuille";
  style.textContent = feuille;
  document.head.append(style);
}
