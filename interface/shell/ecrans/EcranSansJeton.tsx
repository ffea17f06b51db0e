// A page of the loopback shell that the program did not open itself (a new
// tab, a bookmark, an address from an earlier run): it is not connected to
// the vault and says how to be, without hinting that anything is lost.

import { useEffect } from "react";
import { traduire } from "../../src/lib/i18n/traduire";
import { BoutonTheme } from "./BoutonTheme";
import { LogoOrbilane } from "./LogoOrbilane";

export function EcranSansJeton() {
  // The printed address pasted into this tab changes only its fragment, which
  // reloads nothing by itself: the page starts again to take the token.
  useEffect(() => {
    const surChangement = () => {
      if (window.location.hash.includes("jeton=")) window.location.reload();
    };
    window.addEventListener("hashchange", surChangement);
    return () => window.removeEventListener("hashchange", surChangement);
  }, []);

  return (
    <main className="ecran-plein" data-ecran="sans-jeton">
      <div className="ecran-plein-coin">
        <BoutonTheme />
      </div>
      <div className="carte-accueil">
        <LogoOrbilane taille={64} />
        <h1>{traduire("Page non reliée à Orbilane")}</h1>
        <p>
          {traduire(
            "Ouvre l'adresse qu'Orbilane a affichée à son lancement : elle contient la clé qui relie cette page au programme.",
          )}
        </p>
        <p>{traduire("Tes cours ne sont pas touchés : ils restent dans ton dossier Orbilane.")}</p>
        <div className="actions" style={{ marginTop: 24 }}>
          <button type="button" className="bouton bouton-principal" onClick={() => window.location.reload()}>
            {traduire("Réessayer")}
          </button>
        </div>
      </div>
    </main>
  );
}
