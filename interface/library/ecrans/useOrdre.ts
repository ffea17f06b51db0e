// Putting siblings in a new order by their grip: dragged (from 6 pixels on)
// onto another sibling, which gives up its place; or Alt with an arrow key
// on the grip, one place at a time.

import { useEffect, useRef, useState, type KeyboardEvent, type PointerEvent } from "react";
import { deplacer } from "../../library/arbreAffiche";
import { traduire } from "../../src/lib/i18n/traduire";

const SEUIL_PX = 6;

interface Glisse {
  id: string;
  x: number;
  y: number;
  actif: boolean;
  survol: string | null;
}

const sousLePointeur = (cible: EventTarget | null): string | null =>
  cible instanceof Element ? (cible.closest<HTMLElement>("[data-ordre]")?.dataset.ordre ?? null) : null;

export function useOrdre(ids: readonly string[], onOrdre: (ids: string[]) => void) {
  const [glisse, setGlisse] = useState<Glisse | null>(null);
  const courants = useRef({ ids, onOrdre });
  courants.current = { ids, onOrdre };

  useEffect(() => {
    if (!glisse) return;
    const bouger = (e: globalThis.PointerEvent) => {
      const actif = glisse.actif || Math.hypot(e.clientX - glisse.x, e.clientY - glisse.y) >= SEUIL_PX;
      const survol = actif ? sousLePointeur(e.target) : null;
      if (actif !== glisse.actif || survol !== glisse.survol) setGlisse({ ...glisse, actif, survol });
    };
    const lacher = (e: globalThis.PointerEvent) => {
      const cible = glisse.actif ? (sousLePointeur(e.target) ?? glisse.survol) : null;
      setGlisse(null);
      const { ids: liste, onOrdre: changer } = courants.current;
      if (cible === null || cible === glisse.id || !liste.includes(cible)) return;
      changer(deplacer(liste, glisse.id, liste.indexOf(cible)));
    };
    const abandonner = () => setGlisse(null);
    window.addEventListener("pointermove", bouger);
    window.addEventListener("pointerup", lacher);
    window.addEventListener("pointercancel", abandonner);
    return () => {
      window.removeEventListener("pointermove", bouger);
      window.removeEventListener("pointerup", lacher);
      window.removeEventListener("pointercancel", abandonner);
    };
  }, [glisse]);

  const poignee = (id: string, nom: string) => ({
    type: "button" as const,
    className: "poignee",
    title: traduire("Glisser pour réordonner"),
    "aria-label": traduire("Déplacer « {nom} » (Alt + flèches)", { nom }),
    onPointerDown: (e: PointerEvent) => {
      if (e.button !== 0) return;
      // No text selection or native drag while the card follows the pointer.
      e.preventDefault();
      setGlisse({ id, x: e.clientX, y: e.clientY, actif: false, survol: null });
    },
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
    "data-glissee": glisse?.actif && glisse.id === id ? "" : undefined,
    "data-survolee": glisse?.actif && glisse.survol === id && glisse.id !== id ? "" : undefined,
  });

  return { poignee, cible, glisse: glisse?.actif ? glisse.id : null };
}
