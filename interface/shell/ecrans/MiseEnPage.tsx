// The main layout: the side bar with the product and its navigation, the
// title bar, and the screen.

import { BookOpen, CalendarDays, Layers, LayoutDashboard, ListChecks, type LucideIcon } from "lucide-react";
import { useEffect, useState, type ReactNode } from "react";
import { Link, NavLink, useLocation, useNavigate } from "react-router";
import { aTraduire, traduire } from "../../src/lib/i18n/traduire";
import { useModulesActifs } from "../abonnements";
import { aDejaChoisi, type ModuleId } from "../modules";
import { ecrireReglage } from "../../hote/reglagesLocaux";
import { entreeDuCours } from "../../library/semestreRetenu";
import { NOMS_CONSTRUITS } from "../ecransConstruits";
import { resoudreRoute, type NomEcran } from "../tableDesRoutes";
import { AnnoncesReprise } from "./AnnoncesReprise";
import { BadgeEcritureLocale } from "./BadgeEcritureLocale";
import { CompteARebours } from "../../planning/ecrans/calendrier/CompteARebours";
import { ChoixPremierLancement } from "./ChoixPremierLancement";
import { EmplacementTitre, EmplacementVolet } from "./emplacements";
import { LogoOrbilane } from "./LogoOrbilane";

interface Entree {
  cible: string;
  libelle: string;
  modules: readonly ModuleId[];
  icone: LucideIcon;
  exacte?: boolean;
}

export const ENTREES_NAVIGATION: readonly Entree[] = [
  {
    cible: "/",
    libelle: aTraduire("Tableau de bord"),
    modules: ["flashcards"],
    icone: LayoutDashboard,
    exacte: true,
  },
  { cible: "/planning", libelle: aTraduire("Planning"), modules: ["planning", "j"], icone: CalendarDays },
  { cible: "/library", libelle: aTraduire("Cours"), modules: ["cours"], icone: BookOpen },
  { cible: "/flashcards", libelle: aTraduire("Flashcards"), modules: ["flashcards"], icone: Layers },
  { cible: "/qcm", libelle: aTraduire("QCM"), modules: ["qcm"], icone: ListChecks },
];

const CLE_NAVMODE_OBSOLETE = "vantrel.navmode";

// An entry is shown when its module is on and its screen exists.
export function entreesVisibles(
  actifs: readonly ModuleId[],
  construits: ReadonlySet<NomEcran> = NOMS_CONSTRUITS,
): Entree[] {
  const contexte = { actif: (ids: readonly ModuleId[]) => ids.some((id) => actifs.includes(id)), construits };
  return ENTREES_NAVIGATION.filter((entree) => {
    if (!contexte.actif(entree.modules)) return false;
    const resolution = resoudreRoute(entree.cible, contexte);
    if (entree.cible === "/") return resolution.genre === "ecran" && resolution.route.chemin === "/";
    return resolution.genre === "ecran";
  });
}

// « Cours » opens the semester the library showed last.
function cibleDe(entree: Entree): string {
  return entree.cible === "/library" ? entreeDuCours() : entree.cible;
}

export function MiseEnPage({ children }: { children?: ReactNode }) {
  const actifs = useModulesActifs();
  const { pathname } = useLocation();
  // The next exam counts down on the home route and the planner's, with the planner on.
  const afficheLeCompte =
    actifs.includes("planning") &&
    (pathname === "/" || pathname === "/planning" || pathname.startsWith("/planning/"));
  const navigate = useNavigate();
  const [emplacement, setEmplacement] = useState<HTMLElement | null>(null);
  const [volet, setVolet] = useState<HTMLElement | null>(null);
  const [choixOuvert, setChoixOuvert] = useState(() => !aDejaChoisi());

  useEffect(() => ecrireReglage(CLE_NAVMODE_OBSOLETE, null), []);

  return (
    <div className="coquille">
      <nav className="barre-laterale" aria-label={traduire("Navigation")}>
        <div className="marque">
          <LogoOrbilane taille={34} />
          <span>Orbilane</span>
        </div>
        <ul className="navigation">
          {entreesVisibles(actifs).map((entree) => (
            <li key={entree.cible}>
              {entree.cible === "/library" ? (
                <Link
                  to={cibleDe(entree)}
                  aria-current={pathname.startsWith("/library") ? "page" : undefined}
                  onClick={(e) => {
                    // The semester is read when chosen: a page visited since
                    // the bar was drawn may have changed it.
                    if (e.metaKey || e.ctrlKey || e.shiftKey) return;
                    e.preventDefault();
                    void navigate(cibleDe(entree));
                  }}
                >
                  <entree.icone size={18} aria-hidden="true" />
                  <span>{traduire(entree.libelle)}</span>
                </Link>
              ) : (
                <NavLink to={cibleDe(entree)} end={entree.exacte}>
                  <entree.icone size={18} aria-hidden="true" />
                  <span>{traduire(entree.libelle)}</span>
                </NavLink>
              )}
            </li>
          ))}
        </ul>
        <div className="volet-ecran" ref={setVolet} />
        <div className="pied-barre" />
      </nav>
      <div className="colonne">
        <header className="barre-titre">
          <div className="emplacement-ecran" ref={setEmplacement} />
          {afficheLeCompte ? <CompteARebours /> : null}
          <BadgeEcritureLocale />
        </header>
        <main className="contenu">
          <EmplacementTitre.Provider value={emplacement}>
            <EmplacementVolet.Provider value={volet}>{children}</EmplacementVolet.Provider>
          </EmplacementTitre.Provider>
        </main>
      </div>
      <AnnoncesReprise />
      {choixOuvert ? <ChoixPremierLancement onFerme={() => setChoixOuvert(false)} /> : null}
    </div>
  );
}
