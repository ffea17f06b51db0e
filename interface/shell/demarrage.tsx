// The interface's start: what the window is, its language, theme and
// device classes, the query cache, then the store and the first drawing.

import { StrictMode } from "react";
import { createRoot } from "react-dom/client";
import { fixerLangue, langueDeLAppareil, suivreLaLangueDesAutresFenetres } from "../src/lib/i18n/langue";
import "./coquille.css";
import { appliquerClassesDeLAppareil, installerClavierTactile } from "../hote/appareil";
import { cacheRequetes } from "./cacheRequetes";
import { restaurerLeCache, sauvegarderEnContinu } from "./cachePersistant";
import { installerRetourArriereNeutre } from "./clavier";
import { Application } from "./ecrans/Application";
import { FiletDeRendu } from "./ecrans/FiletDeRendu";
import { marquerSecondaire } from "./fenetres";
import { isDesktop } from "../hote/invoke";
import { appliquerTheme, suivreLeThemeDuSysteme } from "./theme";
import { lireVueFenetre } from "./vueFenetre";
import { initLocalDB } from "../store/localDB";
import { preparerLaFileAuChargement } from "../cards/magasin/donnees";

export async function demarrer(racine: HTMLElement): Promise<void> {
  // The loopback token rides in the address: read it before the address
  // is rewritten.
  const bureau = isDesktop();
  const vue = lireVueFenetre(window.location.search);
  if (vue.genre !== "principale") marquerSecondaire();
  if (vue.genre === "route") window.history.replaceState(null, "", vue.chemin);

  const langue = langueDeLAppareil();
  fixerLangue(langue);
  document.documentElement.lang = langue;
  suivreLaLangueDesAutresFenetres();
  appliquerTheme();
  suivreLeThemeDuSysteme();
  appliquerClassesDeLAppareil();
  installerClavierTactile();

  if (!bureau) void navigator.storage?.persist?.().catch(() => false);
  installerRetourArriereNeutre();

  await restaurerLeCache(cacheRequetes);
  sauvegarderEnContinu(cacheRequetes);

  preparerLaFileAuChargement();
  void initLocalDB();
  createRoot(racine).render(
    <StrictMode>
      <FiletDeRendu>
        <Application />
      </FiletDeRendu>
    </StrictMode>,
  );
}
