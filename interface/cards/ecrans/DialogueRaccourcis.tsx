// "Raccourcis clavier": every action's keys, recorded by pressing them. The
// decks screen's menu and the card studio open it.

import { useEffect, useState } from "react";
import feuille from "./raccourcis.css?inline";
import { poserUneFeuille } from "./feuille";
import { traduire } from "../../src/lib/i18n/traduire";
import { DESCRIPTIONS, GROUPES_RACCOURCIS, type ShortcutAction } from "../raccourcis/actions";
import { bindingFromEvent } from "../raccourcis/correspondance";
import { bindingsLabel } from "../raccourcis/libelles";
import { isCustomised, resetAllBindings, resetBinding, setBinding } from "../raccourcis/personnalisation";

const poserLaFeuille = () => poserUneFeuille("raccourcis-feuille", feuille);

export function DialogueRaccourcis({ onClose }: { onClose: () => void }) {
  const [enregistre, setEnregistre] = useState<ShortcutAction | null>(null);
  // Bumped after every change so the rows re-read the stored bindings.
  const [, setVersion] = useState(0);
  const relire = () => setVersion((v) => v + 1);

  useEffect(poserLaFeuille, []);

  useEffect(() => {
    // While recording, the next key press belongs to the dialog alone: it is
    // caught on the way down, before any screen's own handler sees it.
    const capture = (evenement: KeyboardEvent) => {
      if (enregistre === null) return;
      evenement.preventDefault();
      evenement.stopImmediatePropagation();
      if (evenement.key === "Escape") {
        setEnregistre(null);
        return;
      }
      const liaison = bindingFromEvent(evenement);
      if (!liaison) return;
      setBinding(enregistre, liaison);
      setEnregistre(null);
      relire();
    };
    const fermer = (evenement: KeyboardEvent) => {
      if (enregistre !== null || evenement.key !== "Escape") return;
      evenement.preventDefault();
      onClose();
    };
    window.addEventListener("keydown", capture, true);
    window.addEventListener("keydown", fermer);
    return () => {
      window.removeEventListener("keydown", capture, true);
      window.removeEventListener("keydown", fermer);
    };
  }, [enregistre, onClose]);

  return (
    <div className="raccourcis-voile" onMouseDown={(e) => e.target === e.currentTarget && onClose()}>
      <div className="raccourcis-boite" role="dialog" aria-label={traduire("Raccourcis clavier")}>
        <h3>{traduire("Raccourcis clavier")}</h3>
        <p>{traduire("Clique une combinaison puis appuie sur la ou les touches voulues.")}</p>
        {GROUPES_RACCOURCIS.map((groupe) => (
          <section key={groupe.titre}>
            <h4>{traduire(groupe.titre)}</h4>
            {groupe.actions.map((action) => {
              const description = traduire(DESCRIPTIONS[action]);
              const enCours = enregistre === action;
              return (
                <div className="raccourcis-ligne" key={action} data-action={action}>
                  <span>{description}</span>
                  <button
                    type="button"
                    className="raccourcis-touches"
                    aria-pressed={enCours}
                    onClick={() => setEnregistre(enCours ? null : action)}
                  >
                    {enCours ? traduire("Appuie sur une touche…") : bindingsLabel(action)}
                  </button>
                  <button
                    type="button"
                    disabled={!isCustomised(action)}
                    onClick={() => {
                      resetBinding(action);
                      relire();
                    }}
                  >
                    {traduire("Réinitialiser")}
                  </button>
                </div>
              );
            })}
          </section>
        ))}
        <div className="raccourcis-pied">
          <button
            type="button"
            onClick={() => {
              resetAllBindings();
              setEnregistre(null);
              relire();
            }}
          >
            {traduire("Tout réinitialiser")}
          </button>
          <button type="button" onClick={onClose}>
            {traduire("Fermer")}
          </button>
        </div>
      </div>
    </div>
  );
}
