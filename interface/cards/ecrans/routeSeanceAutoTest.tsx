// The "/flashcards/autotest/seance" route of the shell.

import { EcranSeanceAutoTest } from "./EcranSeanceAutoTest";
import { poserLaFeuilleDuChoix } from "./feuilleDuChoix";

export default function RouteSeanceAutoTest() {
  poserLaFeuilleDuChoix();
  return (
    <div className="ecrans-cartes">
      <EcranSeanceAutoTest />
    </div>
  );
}
