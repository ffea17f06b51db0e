// React views of the shell's shared states.

import { useSyncExternalStore } from "react";
import { localDbState, subscribeLocalDb, type LocalDbState } from "../store/localDB";
import { abonnerModules, modulesActifs, type ModuleId } from "./modules";
import { abonnerParcours, parcoursActuel, type Parcours } from "./parcours";
import { abonnerTheme, themeEffectif, type Theme } from "./theme";

export function useEtatMagasin(): LocalDbState {
  return useSyncExternalStore(subscribeLocalDb, localDbState);
}

export function useModulesActifs(): readonly ModuleId[] {
  return useSyncExternalStore(abonnerModules, modulesActifs);
}

export function useParcours(): Parcours {
  return useSyncExternalStore(abonnerParcours, parcoursActuel);
}

export function useTheme(): Theme {
  return useSyncExternalStore(abonnerTheme, themeEffectif);
}
