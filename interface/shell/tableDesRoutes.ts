// The route table: which screen each path shows, which modules it needs
// and whether it sits in the main layout or takes the whole window. A
// screen that is not built yet has no route: its path goes back to "/".

import { matchPath } from "react-router";
import type { ModuleId } from "./modules";

export type NomEcran =
  | "Studio"
  | "Review"
  | "AutoTestSeance"
  | "QcmSession"
  | "QcmCopie"
  | "Dashboard"
  | "LibraryYears"
  | "LibrarySemesters"
  | "LibrarySubjects"
  | "LibrarySubjectGroupes"
  | "LibraryGroupe"
  | "Planning"
  | "Decks"
  | "Partiels"
  | "AutoTest"
  | "Qcm";

export type Disposition = "plein-ecran" | "coquille";

export interface Route {
  chemin: string;
  ecran: NomEcran;
  modules: readonly ModuleId[] | null;
  disposition: Disposition;
}

const route = (
  chemin: string,
  ecran: NomEcran,
  modules: readonly ModuleId[] | null,
  disposition: Disposition,
) => ({
  chemin,
  ecran,
  modules,
  disposition,
});

export const TABLE_DES_ROUTES: readonly Route[] = [
  route("/flashcards/studio", "Studio", ["flashcards"], "plein-ecran"),
  route("/flashcards/mix", "Review", ["flashcards"], "plein-ecran"),
  route("/flashcards/:deckId/review", "Review", ["flashcards"], "plein-ecran"),
  route("/flashcards/autotest/seance", "AutoTestSeance", ["flashcards"], "plein-ecran"),
  route("/qcm/session", "QcmSession", ["qcm"], "plein-ecran"),
  route("/qcm/copie/:id", "QcmCopie", ["qcm"], "plein-ecran"),
  route("/", "Dashboard", null, "coquille"),
  route("/library", "LibraryYears", ["cours"], "coquille"),
  route("/library/annee/:yearId", "LibrarySemesters", ["cours"], "coquille"),
  route("/library/semestre/:semesterId", "LibrarySubjects", ["cours"], "coquille"),
  route("/library/matiere/:subjectId", "LibrarySubjectGroupes", ["cours"], "coquille"),
  route("/library/groupe/:chapterId", "LibraryGroupe", ["cours"], "coquille"),
  route("/library/chapitre/:chapterId", "LibraryGroupe", ["cours"], "coquille"),
  route("/planning", "Planning", ["planning", "j"], "coquille"),
  route("/flashcards", "Decks", ["flashcards"], "coquille"),
  route("/flashcards/partiels", "Partiels", ["flashcards"], "coquille"),
  route("/flashcards/autotest", "AutoTest", ["flashcards"], "coquille"),
  route("/qcm", "Qcm", ["qcm"], "coquille"),
];

// Where "/" leads when the dashboard is not the home: the first of these
// whose module is on.
const ACCUEILS_DE_REPLI: readonly { chemin: string; modules: readonly ModuleId[] }[] = [
  { chemin: "/library", modules: ["cours"] },
  { chemin: "/qcm", modules: ["qcm"] },
  { chemin: "/planning", modules: ["planning", "j"] },
];

export type Resolution =
  | { genre: "ecran"; route: Route }
  | { genre: "redirection"; vers: string }
  // "/" with no screen to show yet: the main layout alone.
  | { genre: "accueil-vide" };

export interface Contexte {
  actif: (modules: readonly ModuleId[]) => boolean;
  construits: ReadonlySet<NomEcran>;
}

function ouverte(route: Route, contexte: Contexte): boolean {
  return route.modules === null || contexte.actif(route.modules);
}

function routeDe(chemin: string, contexte: Contexte): Route | undefined {
  return TABLE_DES_ROUTES.find(
    (candidate) =>
      contexte.construits.has(candidate.ecran) && matchPath({ path: candidate.chemin, end: true }, chemin),
  );
}

function accueil(contexte: Contexte): Resolution {
  const tableauDeBord = routeDe("/", contexte);
  if (tableauDeBord && contexte.actif(["flashcards"])) return { genre: "ecran", route: tableauDeBord };
  for (const repli of ACCUEILS_DE_REPLI) {
    if (!contexte.actif(repli.modules)) continue;
    const cible = routeDe(repli.chemin, contexte);
    if (cible && ouverte(cible, contexte)) return { genre: "redirection", vers: repli.chemin };
  }
  if (tableauDeBord) return { genre: "ecran", route: tableauDeBord };
  // While the dashboard is not built: the first screen of the table that is.
  const premiere = TABLE_DES_ROUTES.find(
    (candidate) =>
      candidate.disposition === "coquille" &&
      candidate.chemin !== "/" &&
      !candidate.chemin.includes(":") &&
      contexte.construits.has(candidate.ecran) &&
      ouverte(candidate, contexte),
  );
  return premiere ? { genre: "redirection", vers: premiere.chemin } : { genre: "accueil-vide" };
}

export function resoudreRoute(chemin: string, contexte: Contexte): Resolution {
  if (chemin === "/" || chemin === "") return accueil(contexte);
  const trouvee = routeDe(chemin, contexte);
  if (!trouvee || !ouverte(trouvee, contexte)) return { genre: "redirection", vers: "/" };
  return { genre: "ecran", route: trouvee };
}

// Whether a module has a screen to open yet: some route it gates shows a
// built screen. The first-run chooser marks the others as coming.
export function moduleAUnEcran(module: ModuleId, construits: ReadonlySet<NomEcran>): boolean {
  return TABLE_DES_ROUTES.some((route) => route.modules?.includes(module) && construits.has(route.ecran));
}
