// The "/flashcards" route of the shell.

import { EcranDecks } from "./EcranDecks";
import { poserLaFeuille } from "./feuille";

export default function RouteDecks() {
  poserLaFeuille();
  return (
    <div className="ecrans-cartes">
      <EcranDecks />
    </div>
  );
}
