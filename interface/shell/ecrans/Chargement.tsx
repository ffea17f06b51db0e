import { useEffect, useState } from "react";
import { traduire } from "../../src/lib/i18n/traduire";
import { avanceeDuChargement, suivreLeChargement } from "../../store/localDB";

// Each repaint of the window costs the load tens of milliseconds on a
// machine that draws without a graphics card (a turning wheel cost it a good
// part of a core): nothing on this screen moves by itself, and the bar
// follows the share of the vault read in twentieths, at most twice a second.
const PAS = 20;
export const INTERVALLE_BARRE_MS = 500;

function pourcentLu(): number {
  const avancee = avanceeDuChargement() ?? 0;
  return Math.round((Math.floor(avancee * PAS) / PAS) * 100);
}

export function Chargement() {
  const [pourcent, setPourcent] = useState(pourcentLu);
  useEffect(() => {
    let attente: ReturnType<typeof setTimeout> | null = null;
    const desabonner = suivreLeChargement(() => {
      attente ??= setTimeout(() => {
        attente = null;
        setPourcent(pourcentLu());
      }, INTERVALLE_BARRE_MS);
    });
    return () => {
      desabonner();
      if (attente !== null) clearTimeout(attente);
    };
  }, []);
  return (
    <div className="ecran-plein">
      <div className="chargement" role="status">
        <span
          className="chargement-barre"
          role="progressbar"
          aria-valuemin={0}
          aria-valuemax={100}
          aria-valuenow={pourcent}
        >
          <span style={{ width: `${pourcent}%` }} />
        </span>
        {traduire("Chargement…")}
      </div>
    </div>
  );
}
