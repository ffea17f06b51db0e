// The "/qcm/copie/:id" route of the shell.

import { poserLeCadre } from "../../cards/ecrans/feuille";
import { EcranCopieQcm } from "./EcranCopieQcm";

export default function RouteCopieQcm() {
  poserLeCadre();
  return (
    <div className="ecrans-cartes">
      <EcranCopieQcm />
    </div>
  );
}
