// The proportional gauge of a subject's cards: new, learning, young, mature.

import type { EtatDesCartes } from "../../shell/api";
import { bulleDeLaJauge, partsDeLaJauge } from "../../library/textesDuCours";

export function Jauge({ etat }: { etat: EtatDesCartes }) {
  return (
    <div className="jauge" role="img" title={bulleDeLaJauge(etat)} aria-label={bulleDeLaJauge(etat)}>
      {partsDeLaJauge(etat).map(({ stade, part }) => (
        <span key={stade} className={`segment ${stade}`} style={{ width: `${part * 100}%` }} />
      ))}
    </div>
  );
}
