// The library's four screens as the shell draws them, each with the sheet.

import feuille from "./cours.css?inline";
import { poserUneFeuille } from "../../cards/ecrans/feuille";
import type { ComponentType } from "react";
import { BanniereDuDossier } from "./BanniereDuDossier";

export function dansLeCadre(Ecran: ComponentType) {
  return function RouteDuCours() {
    poserUneFeuille("cours-feuille", feuille);
    return (
      <div className="ecrans-cours">
        <BanniereDuDossier />
        <Ecran />
      </div>
    );
  };
}
