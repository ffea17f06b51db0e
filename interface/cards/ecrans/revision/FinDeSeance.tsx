// "Terminé": what was done, what the caps and sibling burying held back,
// when the next card falls due, and where to go from here.

import { Link } from "react-router";
import { traduire, traduireAvecElements } from "../../../src/lib/i18n/traduire";
import type { Tranche } from "../../tranches";
import type { FinDeSeance as DonneesFin } from "../../revision/controleur";
import { texteIntervalle } from "../../revision/intervalles";
import type { Seance } from "../../revision/seance";
import {
  texteDesRevisees,
  texteDesSoeurs,
  texteDuFiltreVide,
  texteDuPlafond,
  texteProchaineRevision,
} from "../../revision/textes";

export function FinDeSeance({
  seance,
  partiels,
  filtre,
  fin,
  maintenant,
  onReviserANouveau,
  onLesReviserQuandMeme,
  onVoirTout,
  onAnnuler,
}: {
  seance: Seance;
  partiels: boolean;
  filtre: ReadonlySet<Tranche> | null;
  fin: DonneesFin | null;
  maintenant: number;
  onReviserANouveau: () => void;
  onLesReviserQuandMeme: () => void;
  onVoirTout: () => void;
  onAnnuler: () => void;
}) {
  const plafond = fin && !partiels ? texteDuPlafond(fin.plafonds) : null;
  const soeurs = fin && !partiels && !seance.sansEnterrement ? fin.plafonds.soeursEnterrees : 0;
  let prochaine: string;
  if (partiels) prochaine = traduire("Session de révision partiels terminée.");
  else if (!fin) prochaine = "…";
  else {
    const due = fin.prochaine.nextDue === null ? Number.NaN : Date.parse(fin.prochaine.nextDue);
    prochaine = texteProchaineRevision(
      Number.isNaN(due) ? null : texteIntervalle(maintenant, due),
      fin.prochaine.scheduled,
    );
  }
  const versLesDecks = <Link to="/flashcards">{traduire("couper l'enterrement des sœurs")}</Link>;
  return (
    <section className="revision-fin" aria-live="polite">
      <h2>{traduire("Terminé")}</h2>
      {seance.notees > 0 && <p>{texteDesRevisees(seance.notees)}</p>}
      {plafond && (
        <>
          <p>{plafond}</p>
          <p>
            {traduireAvecElements("{lien} ou continuer avec « Réviser à nouveau ».", {
              lien: <Link to="/flashcards">{traduire("Régler les plafonds")}</Link>,
            })}
          </p>
        </>
      )}
      {soeurs > 0 && (
        <>
          <p>{texteDesSoeurs(soeurs)}</p>
          <p>
            {traduireAvecElements("{bouton} ou {lien}.", {
              bouton: (
                <button type="button" onClick={onLesReviserQuandMeme}>
                  {traduire("Les réviser quand même")}
                </button>
              ),
              lien: versLesDecks,
            })}
          </p>
        </>
      )}
      {filtre !== null && seance.notees === 0 && (
        <p>
          {texteDuFiltreVide(filtre)}{" "}
          <button type="button" onClick={onVoirTout}>
            {traduire("Voir toutes les cartes")}
          </button>
        </p>
      )}
      <p className="prochaine">{prochaine}</p>
      <div className="actions">
        <button type="button" onClick={onReviserANouveau}>
          {partiels ? traduire("Remélanger") : traduire("Réviser à nouveau")}
        </button>
        {seance.annulations.length > 0 && (
          <button type="button" onClick={onAnnuler}>
            {traduire("Annuler la dernière")}
          </button>
        )}
        {partiels ? (
          <Link to="/flashcards/partiels">{traduire("← Choisir d'autres decks")}</Link>
        ) : (
          <Link to="/flashcards">{traduire("← Retour aux decks")}</Link>
        )}
      </div>
    </section>
  );
}
