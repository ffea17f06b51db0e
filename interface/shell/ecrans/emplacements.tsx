// The places in the main layout where a screen puts its own parts: its title
// bar and its side navigation. Screens write into them without importing the
// layout that shows them.

import { createContext, useContext, type ReactNode } from "react";
import { createPortal } from "react-dom";

export const EmplacementTitre = createContext<HTMLElement | null>(null);
export const EmplacementVolet = createContext<HTMLElement | null>(null);

// A screen's own part of the title bar (its title, its buttons).
export function TitreDeLEcran({ children }: { children: ReactNode }) {
  const emplacement = useContext(EmplacementTitre);
  return emplacement ? createPortal(children, emplacement) : null;
}

// A screen's own navigation in the side bar's page area (its filters, its
// lists); nothing where the layout has no such area.
export function VoletDeLEcran({ children }: { children: ReactNode }) {
  const emplacement = useContext(EmplacementVolet);
  return emplacement ? createPortal(children, emplacement) : null;
}
