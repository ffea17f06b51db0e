// The application's frame: what the window shows for each state of the
// store.

import { useEffect, useState } from "react";
import { BrowserRouter } from "react-router";
import { useEtatMagasin } from "../abonnements";
import { modulesActifs } from "../modules";
import { estFenetreSecondaire } from "../fenetres";
import { useTravauxDeFond } from "../travauxDeFond";
import { Chargement } from "./Chargement";
import { EcranCoffre } from "./EcranCoffre";
import { EcranErreurBase } from "./EcranErreurBase";
import { EcranSansJeton } from "./EcranSansJeton";
import { Itineraire, prechargerLEcranDe } from "./Itineraire";

// Runs `agir` once the store's load has begun (the page marks it
// "magasin:chargement"): the first screen's files asked for any earlier
// would hold up the vault's opening, whose requests go to the same host.
function quandLeChargementCommence(agir: () => void): () => void {
  let observateur: PerformanceObserver | null = null;
  try {
    observateur = new PerformanceObserver((liste) => {
      if (liste.getEntriesByName("magasin:chargement").length === 0) return;
      observateur?.disconnect();
      agir();
    });
    observateur.observe({ type: "mark", buffered: true });
  } catch {
    agir();
  }
  return () => observateur?.disconnect();
}

export function Application() {
  const etat = useEtatMagasin();
  // Once asked for a folder, the set-up screen stays until the vault is
  // open and its arrival played: its own errors show on it.
  const [miseEnPlace, setMiseEnPlace] = useState(false);
  if (etat.status === "needs-vault" && !miseEnPlace) setMiseEnPlace(true);
  useTravauxDeFond(etat.status === "ready" && !miseEnPlace, estFenetreSecondaire());
  const chargement = etat.status === "loading";
  useEffect(() => {
    if (chargement)
      return quandLeChargementCommence(() => prechargerLEcranDe(window.location.pathname, modulesActifs()));
  }, [chargement]);

  if (miseEnPlace) return <EcranCoffre onArrivee={() => setMiseEnPlace(false)} />;
  switch (etat.status) {
    case "loading":
    case "needs-vault":
      return <Chargement />;
    case "error":
      return <EcranErreurBase message={etat.message} />;
    case "sans-jeton":
      return <EcranSansJeton />;
    case "ready":
      return (
        <BrowserRouter>
          <Itineraire />
        </BrowserRouter>
      );
  }
}
