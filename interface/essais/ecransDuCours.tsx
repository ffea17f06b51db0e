// The library screens drawn as the shell draws them, with a navigation
// column to hold their panel and the address shown, for component tests.

import { cleanup, render } from "@testing-library/react";
import { afterEach, beforeEach } from "vitest";
import { magasinDeLaFenetre } from "../store/localDB";
import { backendLent } from "./backendsEssai";
import { fixerLangue } from "../src/lib/i18n/langue";
import { definirStockageLocal } from "../hote/reglagesLocaux";
import { MemoryRouter, Route, Routes, useLocation } from "react-router";
import { EmplacementVolet } from "../shell/ecrans/emplacements";
import { EcransPresents } from "../shell/ecransPresents";
import type { NomEcran } from "../shell/tableDesRoutes";
import { EcranAnnees } from "../library/ecrans/EcranAnnees";
import { EcranSemestres } from "../library/ecrans/EcranSemestres";
import { EcranMatieres } from "../library/ecrans/EcranMatieres";
import { EcranGroupes } from "../library/ecrans/EcranGroupes";
import { CLE_ARBRE } from "../library/ecrans/useArbre";
import { api } from "../shell/api";
import { cacheRequetes } from "../shell/cacheRequetes";

function Adresse() {
  return <output data-testid="adresse">{useLocation().pathname}</output>;
}

// The tree of the store in use is put in the query cache first: a tree left
// there by an earlier test would show nodes of another store meanwhile.
export async function afficherLeCours(chemin: string, presents: ReadonlySet<NomEcran> = new Set()) {
  cacheRequetes.ecrire(CLE_ARBRE, await api.tree());
  cacheRequetes.toutPerimer();
  const volet = document.createElement("div");
  volet.dataset.testid = "volet";
  document.body.append(volet);
  const cadre = (ecran: React.ReactNode) => <div className="ecrans-cours">{ecran}</div>;
  const rendu = render(
    <MemoryRouter initialEntries={[chemin]}>
      <EcransPresents.Provider value={presents}>
        <EmplacementVolet.Provider value={volet}>
          <Routes>
            <Route path="/library" element={cadre(<EcranAnnees />)} />
            <Route path="/library/annee/:yearId" element={cadre(<EcranSemestres />)} />
            <Route path="/library/semestre/:semesterId" element={cadre(<EcranMatieres />)} />
            <Route path="/library/matiere/:subjectId" element={cadre(<EcranGroupes />)} />
          </Routes>
          <Adresse />
        </EmplacementVolet.Provider>
      </EcransPresents.Provider>
    </MemoryRouter>,
  );
  return { ...rendu, volet };
}

// French typography puts no-break spaces inside « » and before ? and :.
export const lisible = (texte: string | null | undefined) => (texte ?? "").replace(/[\u00a0\u202f]/g, " ");

// An accessible name as read, whatever spaces the typography put in it.
export const nomme = (texte: string) => (nom: string) => lisible(nom) === texte;

// Each test of the library screens starts on an empty store in memory, in
// French, with empty local settings and a stale query cache; what is left
// on the page goes after it.
export function preparerLesEcransDuCours(apres: () => void = () => {}): void {
  beforeEach(async () => {
    fixerLangue("fr");
    definirStockageLocal(null);
    localStorage.clear();
    await magasinDeLaFenetre().charger(backendLent(0));
    cacheRequetes.toutPerimer();
  });
  afterEach(() => {
    cleanup();
    document.body.innerHTML = "";
    fixerLangue(null);
    apres();
  });
}
