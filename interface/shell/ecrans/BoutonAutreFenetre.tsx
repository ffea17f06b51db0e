// Opens the current screen in a window of its own, titled "Orbilane".
// Only with a fine pointer (always on the desktop) and only from the main
// window.

import { AppWindow } from "lucide-react";
import { useState } from "react";
import { useLocation } from "react-router";
import { traduire } from "../../src/lib/i18n/traduire";
import { pointeurFin } from "../../hote/appareil";
import { estFenetreSecondaire, ouvrirVue } from "../fenetres";
import { isDesktop } from "../../hote/invoke";

export function BoutonAutreFenetre({ avecLibelle = false }: { avecLibelle?: boolean }) {
  const { pathname, search } = useLocation();
  const [echec, setEchec] = useState(false);
  if (estFenetreSecondaire() || !(isDesktop() || pointeurFin())) return null;
  const titre = traduire("Ouvrir cet écran dans une autre fenêtre");
  return (
    <span>
      <button
        type="button"
        className={`bouton${avecLibelle ? "" : " bouton-icone bouton-discret"}`}
        title={titre}
        aria-label={titre}
        onClick={async () =>
          setEchec(!(await ouvrirVue({ genre: "route", chemin: pathname + search }, "Orbilane")))
        }
      >
        <AppWindow size={18} aria-hidden="true" />
        {avecLibelle ? <span>{titre}</span> : null}
      </button>
      {echec ? (
        <span className="ligne-erreur" role="alert">
          {traduire("La fenêtre n'a pas pu s'ouvrir (bloquée par le navigateur ?)")}
        </span>
      ) : null}
    </span>
  );
}
