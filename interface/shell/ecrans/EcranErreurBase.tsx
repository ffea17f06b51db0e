// The local database could not be opened: say why, try again, or point
// at the folder once more.

import { useState } from "react";
import { traduire, traduireErreur } from "../../src/lib/i18n/traduire";
import { initLocalDB } from "../../store/localDB";
import { pickRoot } from "../../hote/commandesHote";
import { setVaultRoot } from "../../hote/reglagesLocaux";
import { BoutonTheme } from "./BoutonTheme";
import { LogoOrbilane } from "./LogoOrbilane";
import { texteDErreur } from "../../hote/texteDErreur";

export function EcranErreurBase({ message }: { message: string }) {
  const [occupe, setOccupe] = useState(false);
  const [erreurDialogue, setErreurDialogue] = useState<string | null>(null);

  async function reessayer() {
    setOccupe(true);
    await initLocalDB();
    setOccupe(false);
  }

  async function retrouver() {
    setOccupe(true);
    setErreurDialogue(null);
    try {
      const chemin = await pickRoot(traduire("Choisir le dossier Orbilane"));
      if (chemin) {
        setVaultRoot(chemin);
        await initLocalDB();
      }
    } catch (raison) {
      setErreurDialogue(texteDErreur(raison));
    }
    setOccupe(false);
  }

  return (
    <main className="ecran-plein" data-ecran="erreur-base">
      <div className="ecran-plein-coin">
        <BoutonTheme />
      </div>
      <div className="carte-accueil">
        <LogoOrbilane taille={64} />
        <h1>{traduire("Base locale inaccessible")}</h1>
        <p className="ligne-erreur" role="alert">
          {traduireErreur(message)}
        </p>
        {erreurDialogue ? <p className="ligne-erreur">{traduireErreur(erreurDialogue)}</p> : null}
        <div className="actions" style={{ marginTop: 24 }}>
          <button type="button" className="bouton bouton-principal" disabled={occupe} onClick={reessayer}>
            {traduire("Réessayer")}
          </button>
          <button type="button" className="bouton" disabled={occupe} onClick={retrouver}>
            {traduire("Retrouver mon dossier")}
          </button>
        </div>
        <div className="indices">
          <p>
            {traduire(
              "Tes cours ne sont pas dans l'application : ils sont dans ton dossier Orbilane, sur le disque. Le désigner ici suffit à tout retrouver.",
            )}
          </p>
        </div>
      </div>
    </main>
  );
}
