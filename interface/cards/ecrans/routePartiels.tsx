// The "/flashcards/partiels" route of the shell.

import { EcranPartiels } from "./EcranPartiels";
import { poserLaFeuilleDuChoix } from "./feuilleDuChoix";

export default function RoutePartiels() {
  poserLaFeuilleDuChoix();
  return (
    <div className="ecrans-cartes">
      <EcranPartiels />
    </div>
  );
}
