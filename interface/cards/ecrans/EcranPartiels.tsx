// The exam-mix chooser: decks to shuffle together and a session size; the
// review screen runs the mix.

import { accorder, traduire } from "../../src/lib/i18n/traduire";
import { adresseDuMix } from "../autotest/adresses";
import { ChoixDuLot, EnteteDuChoix } from "./ChoixDuLot";

const PRESETS = [100, 200, 300, 400] as const;

export function EcranPartiels() {
  return (
    <div className="ecran-choix">
      <EnteteDuChoix
        titre={traduire("Réviser partiels")}
        explication={traduire(
          "Plusieurs decks mélangés en une session unique, sans échéance — comme le jour du partiel.",
        )}
      />
      <ChoixDuLot
        presets={PRESETS}
        tailleDeDepart={300}
        titreDeLaTaille={traduire("Taille de la session")}
        lancer={(n) => accorder(n, "Mélanger {n} carte", "Mélanger {n} cartes")}
        resume={(decks, cartes) =>
          accorder(decks, "{n} deck · {total} au total", "{n} decks · {total} au total", { total: cartes })
        }
        adresse={adresseDuMix}
      />
    </div>
  );
}
