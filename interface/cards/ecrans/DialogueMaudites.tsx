// "Cartes difficiles": the leeches with their chains and what to do with them.

import { Link } from "react-router";
import { useEffect, useState } from "react";
import type { CarteMaudite } from "../leeches";
import { cartesMaudites, repartirDeZero, suspendCardLocal } from "../local/cartes";
import { perles } from "./chaineDeCarte";
import { pluriel } from "./sectionsDecks";

export function ChaineDeCarte({ carte }: { carte: CarteMaudite }) {
  return (
    <ol className="perles" aria-label="Les passages de cette carte, dans l'ordre">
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
    setListe(cartesMaudites());
    onChangement();
  };
  useEffect(() => setListe(cartesMaudites()), []);
  useEffect(() => {
    const echap = (e: KeyboardEvent) => e.key === "Escape" && onFermer();
    window.addEventListener("keydown", echap);
    return () => window.removeEventListener("keydown", echap);
  }, [onFermer]);

  return (
    <div className="voile" onMouseDown={(e) => e.target === e.currentTarget && onFermer()}>
      <div className="boite-dialogue maudites" role="dialog" aria-label="Cartes difficiles">
        <h3>
          Cartes difficiles <span className="discret">{liste?.length ?? ""}</span>
        </h3>
        <p>
          Ces cartes ont été oubliées un grand nombre de fois. Le bon geste est presque toujours de les{" "}
          <strong>réécrire</strong> — plus courtes, une idée à la fois — pas de les répéter une fois de plus.
        </p>
        <p className="discret">
          Chaque perle est un passage — <span className="rouge">rouge</span> quand la carte a été oubliée,{" "}
          <span className="verte">verte</span> quand elle a été retrouvée — et la longueur du lien, le temps
          écoulé. La perle en creux, à droite, est son prochain retour.
        </p>
        {liste === null && <p>Chargement…</p>}
        {liste?.length === 0 && <p className="vide">Aucune carte difficile. Rien à réparer aujourd'hui.</p>}
        {liste?.map((c) => (
          <div key={c.cardId} className={c.enPause ? "maudite en-pause" : "maudite"}>
            <div className="maudite-tete">
              <strong>{c.apercu}</strong>
              <span className="discret">{c.deckNom}</span>
              <span>{pluriel(c.oublis, "{n} oubli", "{n} oublis")}</span>
              {c.enPause && <span className="etiquette-badge">de côté</span>}
            </div>
            <ChaineDeCarte carte={c} />
            <div className="maudite-actions">
              <Link className="lien-bouton" to={`/flashcards/studio?edit=${encodeURIComponent(c.noteId)}`}>
                Réécrire
              </Link>
              <button
                type="button"
                title={c.enPause ? "Remettre en circulation" : "Mettre de côté"}
                onClick={() => void suspendCardLocal(c.cardId, !c.enPause).finally(recharger)}
              >
                {c.enPause ? "Reprendre" : "De côté"}
              </button>
              <button
                type="button"
                title="Effacer sa progression : la carte redevient neuve"
                onClick={() => void repartirDeZero(c.cardId).finally(recharger)}
              >
                Repartir de zéro
              </button>
            </div>
          </div>
        ))}
        <div className="pied">
          <button type="button" onClick={onFermer}>
            Fermer
          </button>
        </div>
      </div>
    </div>
  );
}
