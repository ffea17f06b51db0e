// Dragging a document on the subject page by its grip (from 6 pixels on):
// the document or group card under the pointer when it is let go is the
// target; Alt with an arrow key moves it one place in its own list.

import { useEffect, useRef, useState, type KeyboardEvent, type PointerEvent } from "react";
import type { CibleDuDepot } from "../../library/depotDesDocuments";
import { traduire } from "../../src/lib/i18n/traduire";

const SEUIL_PX = 6;

interface Glisse {
  id: string;
  x: number;
  y: number;
  actif: boolean;
  survol: string | null;
}

// A document row carries data-depot-document and the group it is listed in
// (data-depot-groupe, empty when unfiled); a group card carries
// data-depot-groupe alone.
function cibleSous(element: EventTarget | null): CibleDuDepot | null {
  if (!(element instanceof Element)) return null;
  const document = element.closest<HTMLElement>("[data-depot-document]");
  if (document) {
    const groupe = document.dataset.depotGroupe ?? "";
    return { documentId: document.dataset.depotDocument ?? "", groupe: groupe === "" ? null : groupe };
  }
  const groupe = element.closest<HTMLElement>("[data-depot-groupe]")?.dataset.depotGroupe;
  return groupe ? { groupe } : null;
}

const cleDe = (cible: CibleDuDepot | null) =>
  cible === null ? null : "documentId" in cible ? `d:${cible.documentId}` : `g:${cible.groupe}`;

export function useGlisseDocuments(
  onDepot: (documentId: string, cible: CibleDuDepot) => void,
  // The ids of the list a document is in, for the keyboard's steps.
  voisins: (documentId: string) => { ids: readonly string[]; groupe: string | null },
) {
  const [glisse, setGlisse] = useState<Glisse | null>(null);
  const courants = useRef({ onDepot, voisins });
  courants.current = { onDepot, voisins };

  useEffect(() => {
    if (!glisse) return;
    const bouger = (e: globalThis.PointerEvent) => {
      const actif = glisse.actif || Math.hypot(e.clientX - glisse.x, e.clientY - glisse.y) >= SEUIL_PX;
      const survol = actif ? cleDe(cibleSous(e.target)) : null;
      if (actif !== glisse.actif || survol !== glisse.survol) setGlisse({ ...glisse, actif, survol });
    };
    const lacher = (e: globalThis.PointerEvent) => {
      const cible = glisse.actif ? cibleSous(e.target) : null;
      setGlisse(null);
      if (cible) courants.current.onDepot(glisse.id, cible);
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
    title: traduire("Glisser vers un groupe, ou pour réordonner"),
    "aria-label": traduire("Déplacer « {nom} » (Alt + flèches)", { nom }),
    onPointerDown: (e: PointerEvent) => {
      if (e.button !== 0) return;
      e.preventDefault();
      setGlisse({ id, x: e.clientX, y: e.clientY, actif: false, survol: null });
    },
    onKeyDown: (e: KeyboardEvent) => {
      if (!e.altKey) return;
      const pas = { ArrowUp: -1, ArrowLeft: -1, ArrowDown: 1, ArrowRight: 1 }[e.key];
      if (pas === undefined) return;
      e.preventDefault();
      const { ids, groupe } = courants.current.voisins(id);
      const voisin = ids[ids.indexOf(id) + pas];
      if (voisin !== undefined) courants.current.onDepot(id, { documentId: voisin, groupe });
    },
  });

  const document = (id: string, groupe: string | null) => ({
    "data-depot-document": id,
    "data-depot-groupe": groupe ?? "",
    "data-glissee": glisse?.actif && glisse.id === id ? "" : undefined,
    "data-survolee": glisse?.actif && glisse.survol === `d:${id}` && glisse.id !== id ? "" : undefined,
  });
  const groupe = (id: string) => ({
    "data-depot-groupe": id,
    "data-survolee": glisse?.actif && glisse.survol === `g:${id}` ? "" : undefined,
  });

  return { poignee, document, groupe, glisse: glisse?.actif ? glisse.id : null };
}
