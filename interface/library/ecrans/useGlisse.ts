// A grip followed from its press: the drag starts once the pointer has moved
// 6 pixels, knows what it passes over, and ends on what it is let go on (or
// nothing when cancelled). The reorder and the document drags share it.

import { useEffect, useRef, useState, type PointerEvent } from "react";

const SEUIL_PX = 6;

interface Glisse {
  id: string;
  x: number;
  y: number;
  actif: boolean;
  survol: string | null;
}

export function useGlisse(
  // A key for what lies under the pointer, null for nothing.
  survolSous: (cible: EventTarget | null) => string | null,
  // Called only for a drag that started; `survol` is the last key passed over.
  onLacher: (id: string, cible: EventTarget | null, survol: string | null) => void,
) {
  const [glisse, setGlisse] = useState<Glisse | null>(null);
  const rappels = useRef({ survolSous, onLacher });
  rappels.current = { survolSous, onLacher };

  useEffect(() => {
    if (!glisse) return;
    const bouger = (e: globalThis.PointerEvent) => {
      const actif = glisse.actif || Math.hypot(e.clientX - glisse.x, e.clientY - glisse.y) >= SEUIL_PX;
      const survol = actif ? rappels.current.survolSous(e.target) : null;
      if (actif !== glisse.actif || survol !== glisse.survol) setGlisse({ ...glisse, actif, survol });
    };
    const lacher = (e: globalThis.PointerEvent) => {
      setGlisse(null);
      if (glisse.actif) rappels.current.onLacher(glisse.id, e.target, glisse.survol);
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

  const commencer = (id: string, e: PointerEvent) => {
    if (e.button !== 0) return;
    // No text selection or native drag while the grip follows the pointer.
    e.preventDefault();
    setGlisse({ id, x: e.clientX, y: e.clientY, actif: false, survol: null });
  };
  const actif = glisse?.actif ? glisse : null;
  return { commencer, glisse: actif?.id ?? null, survol: actif?.survol ?? null };
}
