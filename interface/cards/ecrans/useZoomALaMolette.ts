// Ctrl (or ⌘) with the wheel zooms an image box instead of the page. The
// listener is not passive: a passive one could not refuse the page's zoom.

import { useEffect, type RefObject } from "react";
import { zoomMolette } from "../notes/zoom";

export function useZoomALaMolette(
  cadre: RefObject<HTMLElement | null>,
  changerZoom: (suivant: (zoom: number) => number) => void,
  present: boolean = true,
): void {
  useEffect(() => {
    const element = cadre.current;
    if (!element) return;
    const molette = (evenement: WheelEvent) => {
      if (!evenement.ctrlKey && !evenement.metaKey) return;
      evenement.preventDefault();
      changerZoom((zoom) => zoomMolette(zoom, evenement.deltaY));
    };
    element.addEventListener("wheel", molette, { passive: false });
    return () => element.removeEventListener("wheel", molette);
  }, [cadre, changerZoom, present]);
}
