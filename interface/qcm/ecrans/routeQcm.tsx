// The "/qcm" route of the shell.

import { poserLeCadre } from "../../cards/ecrans/feuille";
import { EcranQcm } from "./EcranQcm";

export default function RouteQcm() {
  poserLeCadre();
  return (
    <div className="ecrans-cartes">
      <EcranQcm />
    </div>
  );
}
