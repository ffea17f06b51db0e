// First start: where the vault goes. Choosing a folder remembers it, then
// opens (or creates) the vault there through the store.

import { useEffect, useRef, useState } from "react";
import { aTraduire, traduire, traduireAvecElements, traduireErreur } from "../../src/lib/i18n/traduire";
import { initLocalDB } from "../../store/localDB";
import { pickRoot } from "../../hote/commandesHote";
import { setVaultRoot } from "../../hote/reglagesLocaux";
import { BoutonTheme } from "./BoutonTheme";
import { LogoOrbilane } from "./LogoOrbilane";
import { texteDErreur } from "../../hote/texteDErreur";

const DUREE_ARRIVEE_MS = 700;

function mouvementReduit(): boolean {
  return (
    typeof window.matchMedia === "function" && window.matchMedia("(prefers-reduced-motion: reduce)").matches
  );
}

export function EcranCoffre({ onArrivee }: { onArrivee: () => void }) {
  const [occupe, setOccupe] = useState(false);
  const [erreur, setErreur] = useState<string | null>(null);
  const [arrivee, setArrivee] = useState(false);
  const arriveeFaite = useRef(false);

  const arriver = () => {
    if (arriveeFaite.current) return;
    arriveeFaite.current = true;
    onArrivee();
  };

  // The animation's end is the usual signal; the timer covers a page that
  // never paints it (hidden window).
  useEffect(() => {
    if (!arrivee) return;
    if (mouvementReduit()) return arriver();
    const minuterie = setTimeout(arriver, DUREE_ARRIVEE_MS + 300);
    return () => clearTimeout(minuterie);
    // `arriver` only reads a ref and the parent's callback.
  }, [arrivee]);

  async function choisir() {
    setOccupe(true);
    setErreur(null);
    try {
      const chemin = await pickRoot(traduire("Choisir le dossier Orbilane"));
      if (!chemin) {
        setOccupe(false);
        return;
      }
      setVaultRoot(chemin);
      const etat = await initLocalDB();
      if (etat.status === "ready") {
        setArrivee(true);
        return;
      }
      setErreur(etat.status === "error" ? etat.message : aTraduire("dossier inutilisable"));
    } catch (raison) {
      setErreur(texteDErreur(raison));
    }
    setOccupe(false);
  }

  return (
    <main className="ecran-plein" data-ecran="coffre">
      <div className="ecran-plein-coin">
        <BoutonTheme />
      </div>
      <div
        className={`carte-accueil${arrivee ? " arrivee" : ""}`}
        onAnimationEnd={(evenement) => {
          if (evenement.target === evenement.currentTarget) arriver();
        }}
      >
        <LogoOrbilane taille={84} anime />
        <h1>{traduire("Où ranger tes cours ?")}</h1>
        <p className="chapeau">
          {traduire(
            "Orbilane garde tout sur ton disque : la base de révision, tes polys et tes decks. Tu peux réviser, créer des cartes et lire tes documents sans connexion.",
          )}
        </p>
        <button
          type="button"
          className="bouton bouton-principal bouton-grand"
          disabled={occupe}
          onClick={choisir}
        >
          {occupe ? traduire("Préparation…") : traduire("Choisir le dossier")}
        </button>
        {erreur ? (
          <p className="ligne-erreur" role="alert">
            {traduireErreur(erreur)}
          </p>
        ) : null}
        <div className="indices">
          <p>
            {traduireAvecElements(
              "Le dossier contiendra {db}, {cours} et {decks}. Tu pourras le sauvegarder ou le déplacer comme n'importe quel dossier.",
              { db: <code>orbilane.db</code>, cours: <code>Cours/</code>, decks: <code>Decks/</code> },
            )}
          </p>
          <p>
            {traduireAvecElements(
              "Tu utilisais {ancien} ? Choisis ton dossier {dossier} existant : tout y est repris tel quel, rien n'est effacé ni renommé.",
              { ancien: <strong>VANTREL</strong>, dossier: <strong>VANTREL</strong> },
            )}
          </p>
        </div>
      </div>
    </main>
  );
}
