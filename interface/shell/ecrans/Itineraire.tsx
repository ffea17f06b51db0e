// Draws the route of the current address: its screen in the main layout or
// alone, or a redirect when the route is absent or its modules are off.

import { lazy, Suspense, useEffect, type ComponentType, type LazyExoticComponent } from "react";
import { Navigate, Route, Routes, useLocation, useNavigate } from "react-router";
import { useModulesActifs } from "../abonnements";
import { installerEchap } from "../clavier";
import { ECRANS_CONSTRUITS, NOMS_CONSTRUITS } from "../ecransConstruits";
import { estFenetreSecondaire } from "../fenetres";
import type { ModuleId } from "../modules";
import { resoudreRoute, type NomEcran } from "../tableDesRoutes";
import { Chargement } from "./Chargement";
import { FiletDeRendu } from "./FiletDeRendu";
import { MiseEnPage } from "./MiseEnPage";

const paresseux = new Map<NomEcran, LazyExoticComponent<ComponentType>>();

function ecranParesseux(nom: NomEcran): LazyExoticComponent<ComponentType> | null {
  const charger = ECRANS_CONSTRUITS[nom];
  if (!charger) return null;
  let composant = paresseux.get(nom);
  if (!composant) paresseux.set(nom, (composant = lazy(charger)));
  return composant;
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
  const resolution = resoudreRoute(pathname, {
    actif: (ids: readonly ModuleId[]) => ids.some((id) => actifs.includes(id)),
    construits: NOMS_CONSTRUITS,
  });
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
      <Suspense fallback={<Chargement />}>
        <Routes>
          <Route path={resolution.route.chemin} element={<Ecran />} />
        </Routes>
      </Suspense>
    </FiletDeRendu>
  );
  return (
    <>
      {echap}
      {resolution.route.disposition === "coquille" ? <MiseEnPage>{ecran}</MiseEnPage> : ecran}
    </>
  );
}
