// The look of the choosers and of the self-test run, put in the page once,
// after the flashcard screens' frame.

import feuille from "./choix.css?inline";
import { poserLeCadre, poserUneFeuille } from "./feuille";

export function poserLaFeuilleDuChoix(): void {
  poserLeCadre();
  poserUneFeuille("choix-cartes-feuille", feuille);
}
