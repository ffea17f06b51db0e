// The screens that exist, each loaded on first use. A screen joins the
// application by adding its loader here; until then its routes lead to "/".

import type { ComponentType } from "react";
import type { NomEcran } from "./tableDesRoutes";

export type ChargeurEcran = () => Promise<{ default: ComponentType }>;

export const ECRANS_CONSTRUITS: Partial<Record<NomEcran, ChargeurEcran>> = {
  Decks: () => import("../cards/ecrans/routeDecks"),
  Partiels: () => import("../cards/ecrans/routePartiels"),
  AutoTest: () => import("../cards/ecrans/routeAutoTest"),
  AutoTestSeance: () => import("../cards/ecrans/routeSeanceAutoTest"),
  Review: () => import("../cards/ecrans/revision/routeRevision"),
  LibraryYears: () => import("../library/ecrans/routeAnnees"),
  LibrarySemesters: () => import("../library/ecrans/routeSemestres"),
  LibrarySubjects: () => import("../library/ecrans/routeMatieres"),
  LibrarySubjectGroupes: () => import("../library/ecrans/routeGroupes"),
  Planning: () => import("../planning/ecrans/calendrier/routeCalendrier"),
  Qcm: () => import("../qcm/ecrans/routeQcm"),
  QcmSession: () => import("../qcm/ecrans/routeSeanceQcm"),
  QcmCopie: () => import("../qcm/ecrans/routeCopieQcm"),
};

export const NOMS_CONSTRUITS: ReadonlySet<NomEcran> = new Set(Object.keys(ECRANS_CONSTRUITS) as NomEcran[]);
