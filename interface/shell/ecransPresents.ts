// Which screens the application has, for screens that link to another one:
// a link to a screen not built yet must not look as if it worked. Given by
// the route drawing (Itineraire); this module imports no screen, so a screen
// may read it without an import cycle. Outside the application (tests) no
// other screen is there.

import { createContext, useContext } from "react";
import type { NomEcran } from "./tableDesRoutes";

export const EcransPresents = createContext<ReadonlySet<NomEcran>>(new Set());

export function useEcranPresent(nom: NomEcran): boolean {
  return useContext(EcransPresents).has(nom);
}
