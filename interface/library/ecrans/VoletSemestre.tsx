// The navigation column while a semester is in view: the semester (year ·
// semester, a link to its page), its subjects with their colour, and one of
// them unfolded to its groups.

import { useState } from "react";
import { Link } from "react-router";
import type { AnneeArbre, SemestreArbre } from "../../shell/api";
import { useEcranPresent } from "../../shell/ecransPresents";
import { VoletDeLEcran } from "../../shell/ecrans/emplacements";
import { couleurAffichee } from "../../library/couleursMatieres";
import { traduire } from "../../src/lib/i18n/traduire";
import { versGroupe, versMatiere, versSemestre } from "./Fil";

export function VoletSemestre({
  annee,
  semestre,
  matiereOuverte = null,
}: {
  annee: AnneeArbre;
  semestre: SemestreArbre;
  // The subject unfolded at first (the subject page's own).
  matiereOuverte?: string | null;
}) {
  const [ouverte, setOuverte] = useState<string | null>(matiereOuverte);
  const pageDeGroupe = useEcranPresent("LibraryGroupe");
  return (
    <VoletDeLEcran>
      <div className="volet-cours">
        <Link
          className="volet-semestre"
          to={versSemestre(semestre.id)}
          title={traduire("Toutes les matières du semestre")}
        >
          {`${annee.label} · ${semestre.label}`}
        </Link>
        <ul className="volet-matieres">
          {semestre.subjects.map((matiere, i) => {
            const depliee = ouverte === matiere.id;
            return (
              <li key={matiere.id}>
                <div className="volet-matiere">
                  <span
                    className="pastille"
                    aria-hidden="true"
                    style={{ background: couleurAffichee(matiere.color, i) }}
                  />
                  <Link to={versMatiere(matiere.id)}>{matiere.name}</Link>
                  {matiere.chapters.length > 0 && (
                    <button
                      type="button"
                      className="deplier"
                      aria-expanded={depliee}
                      onClick={() => setOuverte(depliee ? null : matiere.id)}
                    >
                      {traduire(depliee ? "Replier" : "Voir les groupes")}
                    </button>
                  )}
                </div>
                {depliee && (
                  <ul className="volet-groupes" aria-label={matiere.name}>
                    {matiere.chapters.map((chapitre) => (
                      <li key={chapitre.id}>
                        {pageDeGroupe ? (
                          <Link to={versGroupe(chapitre.id)}>{chapitre.name}</Link>
                        ) : (
                          <span>{chapitre.name}</span>
                        )}
                      </li>
                    ))}
                  </ul>
                )}
              </li>
            );
          })}
        </ul>
      </div>
    </VoletDeLEcran>
  );
}
