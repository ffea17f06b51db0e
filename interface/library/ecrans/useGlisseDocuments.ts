// Dragging a document on the subject page by its grip (from 6 pixels on):
// the document or group card under the pointer when it is let go is the
// target; Alt with an arrow key moves it one place in its own list.

import { useRef, type KeyboardEvent, type PointerEvent } from "react";
import type { CibleDuDepot } from "../../library/depotDesDocuments";
import { traduire } from "../../src/lib/i18n/traduire";
import { useGlisse } from "./useGlisse";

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
  const courants = useRef({ onDepot, voisins });
  courants.current = { onDepot, voisins };
  const { commencer, glisse, survol } = useGlisse(
    (element) => cleDe(cibleSous(element)),
    (id, element) => {
      const cible = cibleSous(element);
      if (cible) courants.current.onDepot(id, cible);
    },
  );

  const poignee = (id: string, nom: string) => ({
    type: "button" as const,
    className: "poignee",
    title: traduire("Glisser vers un groupe, ou pour réordonner"),
    "aria-label": traduire("Déplacer « {nom} » (Alt + flèches)", { nom }),
    onPointerDown: (e: PointerEvent) => commencer(id, e),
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
    "data-glissee": glisse === id ? "" : undefined,
    "data-survolee": glisse !== null && survol === `d:${id}` && glisse !== id ? "" : undefined,
  });
  const groupe = (id: string) => ({
    "data-depot-groupe": id,
    "data-survolee": glisse !== null && survol === `g:${id}` ? "" : undefined,
  });

  return { poignee, document, groupe, glisse };
}
