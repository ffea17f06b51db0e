// The "/flashcards" route of the shell.

import feuilleKatex from "katex/dist/katex.min.css?inline";
import feuille from "./decks.css?inline";
import { EcranDecks } from "./EcranDecks";
import { poserLeCadre, poserUneFeuille } from "./feuille";

// The decks screen, its deck browser and editors (the formula preview needs
// KaTeX's rules).
function poserLaFeuilleDesDecks(): void {
  poserLeCadre();
  poserUneFeuille("katex-feuille", feuilleKatex);
  poserUneFeuille("decks-feuille", feuille);
}

export default function RouteDecks() {
  poserLaFeuilleDesDecks();
  return (
    <div className="ecrans-cartes">
      <EcranDecks />
    </div>
  );
}
