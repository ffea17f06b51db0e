// The "/flashcards/autotest" route of the shell.

import { EcranAutoTest } from "./EcranAutoTest";
import { poserLaFeuilleDuChoix } from "./feuilleDuChoix";

export default function RouteAutoTest() {
  poserLaFeuilleDuChoix();
  return (
    <div className="ecrans-cartes">
      <EcranAutoTest />
    </div>
  );
}
