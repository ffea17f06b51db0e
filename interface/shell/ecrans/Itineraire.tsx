// Draws the route of the current address: its screen in the main layout or
// alone, or a redirect when the route is absent or its modules are off.

import { lazy, Suspense, useEffect, type ComponentType, type LazyExoticComponent } from "react";
import { Navigate, Route, Routes, useLocation, useNavigate } from "react-router";
import { useModulesActifs } from "../abonnements";
import { installerEchap } from "../clavier";
import { ECRANS_CONSTRUITS, NOMS_CONSTRUITS, type ChargeurEcran } from "../ecransConstruits";
import { EcransPresents } from "../ecransPresents";
import { estFenetreSecondaire } from "../fenetres";
import type { ModuleId } from "../modules";
import { resoudreRoute, type NomEcran } from "../tableDesRoutes";
import { Chargement } from "./Chargement";
import { FiletDeRendu } from "./FiletDeRendu";
import { MiseEnPage } from "./MiseEnPage";

const paresseux = new Map<NomEcran, LazyExoticComponent<ComponentType>>();
const chargements = new Map<NomEcran, ReturnType<ChargeurEcran>>();

// One load of a screen's code, shared by its early start and its drawing;
// a failed load is tried again next time.
function chargerLEcran(nom: NomEcran, charger: ChargeurEcran): ReturnType<ChargeurEcran> {
  let chargement = chargements.get(nom);
  if (!chargement) {
    chargement = charger();
    chargements.set(nom, chargement);
    chargement.catch(() => chargements.delete(nom));
  }
  return chargement;
}

function ecranParesseux(nom: NomEcran): LazyExoticComponent<ComponentType> | null {
  const charger = ECRANS_CONSTRUITS[nom];
  if (!charger) return null;
  let composant = paresseux.get(nom);
  if (!composant) paresseux.set(nom, (composant = lazy(() => chargerLEcran(nom, charger))));
  return composant;
}

function contexteDes(actifs: readonly ModuleId[]) {
  return {
    actif: (ids: readonly ModuleId[]) => ids.some((id) => actifs.includes(id)),
    construits: NOMS_CONSTRUITS,
  };
}

// Starts loading the code of the screen an address leads to (redirections
// followed), while the store still loads: the screen can then draw as soon
// as the store is ready.
export function prechargerLEcranDe(chemin: string, actifs: readonly ModuleId[]): void {
  const contexte = contexteDes(actifs);
  let resolution = resoudreRoute(chemin, contexte);
  for (let sauts = 0; resolution.genre === "redirection" && sauts < 4; sauts++)
    resolution = resoudreRoute(resolution.vers, contexte);
  if (resolution.genre !== "ecran") return;
  const charger = ECRANS_CONSTRUITS[resolution.route.ecran];
  if (charger) chargerLEcran(resolution.route.ecran, charger).catch(() => undefined);
}

function ConventionEchap() {
  const navigate = useNavigate();
  useEffect(
    () =>
      installerEchap({
        cheminActuel: () => window.location.pathname,
        retour: () => void navigate(-1),
        allerA: (chemin) => void navigate(chemin),
      }),
    [navigate],
  );
  return null;
}

export function Itineraire() {
  const { pathname } = useLocation();
  const actifs = useModulesActifs();
  const resolution = resoudreRoute(pathname, contexteDes(actifs));
  const echap = estFenetreSecondaire() ? null : <ConventionEchap />;

  if (resolution.genre === "redirection") return <Navigate to={resolution.vers} replace />;
  if (resolution.genre === "accueil-vide") {
    return (
      <>
        {echap}
        <MiseEnPage />
      </>
    );
  }
  const Ecran = ecranParesseux(resolution.route.ecran);
  if (!Ecran) return <Navigate to="/" replace />;
  const ecran = (
    <FiletDeRendu>
      <EcransPresents.Provider value={NOMS_CONSTRUITS}>
        <Suspense fallback={<Chargement />}>
          <Routes>
            <Route path={resolution.route.chemin} element={<Ecran />} />
          </Routes>
        </Suspense>
      </EcransPresents.Provider>
    </FiletDeRendu>
  );
  return (
    <>
      {echap}
      {resolution.route.disposition === "coquille" ? <MiseEnPage>{ecran}</MiseEnPage> : ecran}
    </>
  );
}
