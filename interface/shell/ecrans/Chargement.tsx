import { useSyncExternalStore } from "react";
import { traduire } from "../../src/lib/i18n/traduire";
import { avanceeDuChargement, suivreLeChargement } from "../../store/localDB";

// In twentieths: each change repaints the window, and a turning wheel
// repaints it every frame, which on a machine drawing without a graphics
// card costs the load a good part of a core. The wheel only turns while
// the vault is opened, before the tables are read.
const PAS = 20;

function avanceeArrondie(): number | null {
  const avancee = avanceeDuChargement();
  return avancee === null ? null : Math.floor(avancee * PAS) / PAS;
}

export function Chargement() {
  const avancee = useSyncExternalStore(suivreLeChargement, avanceeArrondie);
  const pourcent = avancee === null ? null : Math.round(avancee * 100);
  return (
    <div className="ecran-plein">
      <div className="chargement" role="status">
        {pourcent === null ? (
          <span className="chargement-roue" aria-hidden="true" />
        ) : (
          <span
            className="chargement-barre"
            role="progressbar"
            aria-valuemin={0}
            aria-valuemax={100}
            aria-valuenow={pourcent}
          >
            <span style={{ width: `${pourcent}%` }} />
          </span>
        )}
        {traduire("Chargement…")}
      </div>
    </div>
  );
}
