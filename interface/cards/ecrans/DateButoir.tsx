// The deadline popover of a deck: pose or move the date by which its cards
// must be known, or remove it, and read what that did to the cards. Shown in
// the deck menu's drawer, or floating from the tile's calendar button.

import { useEffect, useRef, useState } from "react";
import { jourLocal } from "../temps";
import { lignesDuResultat } from "../echeances/messages";
import { pullForwardBeforeLocal, removeDeadline, setDeadline } from "../magasin/echeances";
import { studySettingsFor } from "../magasin/reglages";
import { traduire, traduireErreur } from "../../src/lib/i18n/traduire";
import { texteDErreur } from "../../hote/texteDErreur";

interface PropsPanneau {
  deckId: string;
  // The date set for the deck, as stored, or null.
  date: string | null;
  onChangement: () => void;
}

export function PanneauDateButoir({ deckId, date, onChangement }: PropsPanneau) {
  const aujourdhui = jourLocal(new Date());
  const [choisie, setChoisie] = useState(date ?? "");
  const [travail, setTravail] = useState(false);
  const [lignes, setLignes] = useState<string[]>([]);

  const executer = async (geste: () => Promise<string[]>) => {
    setTravail(true);
    try {
      setLignes(await geste());
    } catch (erreur) {
      setLignes([traduireErreur(texteDErreur(erreur))]);
    } finally {
      setTravail(false);
      onChangement();
    }
  };

  const poser = () =>
    executer(async () => {
      await setDeadline("deck", deckId, choisie);
      const resultat = await pullForwardBeforeLocal([deckId], choisie);
      return lignesDuResultat(resultat, choisie, studySettingsFor(deckId).nouvellesParJour);
    });

  const retirer = () =>
    executer(async () => {
      await removeDeadline("deck", deckId);
      setChoisie("");
      return [
        traduire(
          "Date retirée. Les cartes déjà avancées restent où elles sont — le moteur reprend son rythme à partir de là.",
        ),
      ];
    });

  // The field never goes before today, typed or picked.
  const valable = choisie !== "" && choisie >= aujourdhui;
  return (
    <div className="date-butoir">
      <strong>{traduire("À savoir pour le…")}</strong>
      <p className="discret">
        {traduire(
          "Les cartes qui reviendraient après cette date sont ramenées avant, et étalées sur les jours qui restent. Ta mémorisation n'est pas touchée, seules les dates bougent.",
        )}
      </p>
      <input
        type="date"
        aria-label={traduire("À savoir pour le…")}
        min={aujourdhui}
        value={choisie}
        onChange={(e) =>
          setChoisie(e.target.value !== "" && e.target.value < aujourdhui ? aujourdhui : e.target.value)
        }
      />
      <div className="date-butoir-actions">
        <button
          type="button"
          className="principal"
          disabled={!valable || travail}
          onClick={() => void poser()}
        >
          {traduire(date ? "Déplacer" : "Poser la date")}
        </button>
        {date && (
          <button type="button" disabled={travail} onClick={() => void retirer()}>
            {traduire("Retirer la date")}
          </button>
        )}
      </div>
      {lignes.length > 0 && (
        <div className="date-butoir-bilan" role="status">
          {lignes.map((ligne, i) => (
            <p key={i} className={i > 0 ? "alerte" : undefined}>
              {ligne}
            </p>
          ))}
        </div>
      )}
    </div>
  );
}

// The floating form, from the tile's calendar button: a click outside or
// Escape closes it.
export function BulleDateButoir({ onFermer, ...props }: PropsPanneau & { onFermer: () => void }) {
  const boite = useRef<HTMLDivElement>(null);
  useEffect(() => {
    const dehors = (e: MouseEvent) => {
      if (boite.current && !boite.current.contains(e.target as Node)) onFermer();
    };
    // Handled here: the shell's own Escape (stepping back) must not follow.
    const echap = (e: KeyboardEvent) => {
      if (e.key !== "Escape") return;
      e.preventDefault();
      onFermer();
    };
    document.addEventListener("mousedown", dehors);
    document.addEventListener("keydown", echap);
    return () => {
      document.removeEventListener("mousedown", dehors);
      document.removeEventListener("keydown", echap);
    };
  }, [onFermer]);
  return (
    <div className="menu bulle-butoir" ref={boite} role="dialog" aria-label={traduire("À savoir pour le…")}>
      <PanneauDateButoir {...props} />
    </div>
  );
}
