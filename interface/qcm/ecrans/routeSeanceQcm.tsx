// The "/qcm/session" route of the shell.

import { poserLeCadre } from "../../cards/ecrans/feuille";
import { EcranSeanceQcm } from "./EcranSeanceQcm";

export default function RouteSeanceQcm() {
  poserLeCadre();
  return (
    <div className="ecrans-cartes">
      <EcranSeanceQcm />
    </div>
  );
}
