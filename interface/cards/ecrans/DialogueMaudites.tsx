// "Cartes difficiles": the leeches with their chains and what to do with them.

import { Link } from "react-router";
import { useEffect, useState } from "react";
import { DECK_SUPPRIME, type CarteMaudite } from "../leeches";
import { cartesMauditesLocal, repartirDeZero, suspendCardLocal } from "../magasin/cartes";
import { perles } from "../chaineDeCarte";
import { accorder, traduire, traduireAvecElements } from "../../src/lib/i18n/traduire";

export function ChaineDeCarte({ carte }: { carte: CarteMaudite }) {
  return (
    <ol className="perles" aria-label={traduire("Les passages de cette carte, dans l'ordre")}>
      {perles(carte.vie, carte.enPause).map((p, i) => (
        <li key={i}>
          {p.longueur !== null && (
            <span className="fil" style={{ width: p.longueur }}>
              {p.lien && <small>{p.lien}</small>}
            </span>
          )}
          <span className={`perle ${p.ton}`} title={p.titre}>
            {p.ton === "coupe" ? "…" : ""}
          </span>
        </li>
      ))}
    </ol>
  );
}

export function DialogueMaudites({
  onFermer,
  onChangement,
}: {
  onFermer: () => void;
  onChangement: () => void;
}) {
  const [liste, setListe] = useState<CarteMaudite[] | null>(null);
  const recharger = () => {
    setListe(cartesMauditesLocal());
    onChangement();
  };
  useEffect(() => setListe(cartesMauditesLocal()), []);
  useEffect(() => {
    // Handled here: the shell's own Escape (leaving the screen) must not follow.
    const echap = (e: KeyboardEvent) => e.key === "Escape" && (e.preventDefault(), onFermer());
    window.addEventListener("keydown", echap);
    return () => window.removeEventListener("keydown", echap);
  }, [onFermer]);

  return (
    <div className="voile" onMouseDown={(e) => e.target === e.currentTarget && onFermer()}>
      <div className="boite-dialogue maudites" role="dialog" aria-label={traduire("Cartes difficiles")}>
        <h3>
          {traduire("Cartes difficiles")} <span className="discret">{liste?.length ?? ""}</span>
        </h3>
        <p>
          {traduireAvecElements(
            "Ces cartes ont été oubliées un grand nombre de fois. Le bon geste est presque toujours de les {reecrire} — plus courtes, une idée à la fois — pas de les répéter une fois de plus.",
            { reecrire: <strong>{traduire("réécrire")}</strong> },
          )}
        </p>
        <p className="discret">
          {traduireAvecElements(
            "Chaque perle est un passage — {rouge} quand la carte a été oubliée, {verte} quand elle a été retrouvée — et la longueur du lien, le temps écoulé. La perle en creux, à droite, est son prochain retour.",
            {
              rouge: <span className="rouge">{traduire("rouge")}</span>,
              verte: <span className="verte">{traduire("verte")}</span>,
            },
          )}
        </p>
        {liste === null && <p>{traduire("Chargement…")}</p>}
        {liste?.length === 0 && (
          <p className="vide">{traduire("Aucune carte difficile. Rien à réparer aujourd'hui.")}</p>
        )}
        {liste?.map((c) => (
          <div key={c.cardId} className={c.enPause ? "maudite en-pause" : "maudite"}>
            <div className="maudite-tete">
              <strong>{c.apercu}</strong>
              <span className="discret">
                {c.deckNom === DECK_SUPPRIME ? traduire(DECK_SUPPRIME) : c.deckNom}
              </span>
              <span>{accorder(c.oublis, "{n} oubli", "{n} oublis")}</span>
              {c.enPause && <span className="etiquette-badge">{traduire("de côté")}</span>}
            </div>
            <ChaineDeCarte carte={c} />
            <div className="maudite-actions">
              <Link className="lien-bouton" to={`/flashcards/studio?edit=${encodeURIComponent(c.noteId)}`}>
                {traduire("Réécrire")}
              </Link>
              <button
                type="button"
                title={traduire(c.enPause ? "Remettre en circulation" : "Mettre de côté")}
                onClick={() => void suspendCardLocal(c.cardId, !c.enPause).finally(recharger)}
              >
                {traduire(c.enPause ? "Reprendre" : "De côté")}
              </button>
              <button
                type="button"
                title={traduire("Effacer sa progression : la carte redevient neuve")}
                onClick={() => void repartirDeZero(c.cardId).finally(recharger)}
              >
                {traduire("Repartir de zéro")}
              </button>
            </div>
          </div>
        ))}
        <div className="pied">
          <button type="button" onClick={onFermer}>
            {traduire("Fermer")}
          </button>
        </div>
      </div>
    </div>
  );
}
