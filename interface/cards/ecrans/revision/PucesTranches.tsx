// One chip per difficulty band holding cards: its due count over its total,
// lit when it is part of the filter (or when there is none).

import { traduire } from "../../../src/lib/i18n/traduire";
import { TRANCHES, type Tranche } from "../../tranches";
import type { ComptesTranches } from "../../revision/controleur";
import { libelleDeTranche } from "../../revision/textes";

export function PucesTranches({
  comptes,
  filtre,
  onBasculer,
  onTout,
}: {
  comptes: ComptesTranches | null;
  filtre: ReadonlySet<Tranche> | null;
  onBasculer: (tranche: Tranche) => void;
  onTout: () => void;
}) {
  if (!comptes) return null;
  const visibles = TRANCHES.filter((t) => comptes.parTranche[t] !== 0);
  if (visibles.length === 0 && filtre === null) return null;
  return (
    <div className="revision-puces">
      {visibles.map((t) => {
        const libelle = libelleDeTranche(t);
        const dues = comptes.parTrancheDues[t];
        const total = comptes.parTranche[t];
        const allumee = filtre === null || filtre.has(t);
        return (
          <button
            key={t}
            type="button"
            className={allumee ? "puce allumee" : "puce"}
            aria-pressed={allumee}
            title={traduire("{tranche} — {dues} à faire sur {total}", { tranche: libelle, dues, total })}
            onClick={() => onBasculer(t)}
          >
            {libelle} {dues}/{total}
          </button>
        );
      })}
      {filtre !== null && (
        <button type="button" className="tout" onClick={onTout}>
          {traduire("tout")}
        </button>
      )}
    </div>
  );
}
