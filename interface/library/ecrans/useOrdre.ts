// Putting siblings in a new order by their grip: dragged (from 6 pixels on)
// onto another sibling, which gives up its place; or Alt with an arrow key
// on the grip, one place at a time.

import { useRef, type KeyboardEvent, type PointerEvent } from "react";
import { deplacer } from "../../library/arbreAffiche";
import { traduire } from "../../src/lib/i18n/traduire";
import { useGlisse } from "./useGlisse";

const sousLePointeur = (cible: EventTarget | null): string | null =>
  cible instanceof Element ? (cible.closest<HTMLElement>("[data-ordre]")?.dataset.ordre ?? null) : null;

export function useOrdre(ids: readonly string[], onOrdre: (ids: string[]) => void) {
  const courants = useRef({ ids, onOrdre });
  courants.current = { ids, onOrdre };
  const { commencer, glisse, survol } = useGlisse(sousLePointeur, (id, element, dernier) => {
    const cible = sousLePointeur(element) ?? dernier;
    const { ids: liste, onOrdre: changer } = courants.current;
    if (cible === null || cible === id || !liste.includes(cible)) return;
    changer(deplacer(liste, id, liste.indexOf(cible)));
  });

  const poignee = (id: string, nom: string) => ({
    type: "button" as const,
    className: "poignee",
    title: traduire("Glisser pour réordonner"),
    "aria-label": traduire("Déplacer « {nom} » (Alt + flèches)", { nom }),
    onPointerDown: (e: PointerEvent) => commencer(id, e),
    onKeyDown: (e: KeyboardEvent) => {
      if (!e.altKey) return;
      const pas = { ArrowUp: -1, ArrowLeft: -1, ArrowDown: 1, ArrowRight: 1 }[e.key];
      if (pas === undefined) return;
      e.preventDefault();
      const depart = ids.indexOf(id);
      const vers = depart + pas;
      if (depart < 0 || vers < 0 || vers >= ids.length) return;
      onOrdre(deplacer(ids, id, vers));
    },
  });

  const cible = (id: string) => ({
    "data-ordre": id,
    "data-glissee": glisse === id ? "" : undefined,
    "data-survolee": glisse !== null && survol === id && glisse !== id ? "" : undefined,
  });

  return { poignee, cible, glisse };
}
