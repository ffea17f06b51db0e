// An image box that zooms like the occlusion view: Ctrl or Cmd with the
// wheel, the "Zoomer" / "Dézoomer" buttons, and the percentage that fits the
// image back to the frame. The box's content (image and masks) is laid out
// over the image at its displayed size.

import { useEffect, useLayoutEffect, useRef, useState, type ReactNode } from "react";
import { traduire } from "../../src/lib/i18n/traduire";
import { borneZoom, PAS_BOUTON, tailleAjustee } from "../notes/zoom";
import { useZoomALaMolette } from "./useZoomALaMolette";

export function CadreZoomable({
  adresse,
  children,
  boite,
  ...evenements
}: {
  adresse: string;
  children: ReactNode;
  boite: React.RefObject<HTMLDivElement | null>;
} & Pick<
  React.HTMLAttributes<HTMLDivElement>,
  "onPointerDown" | "onPointerMove" | "onPointerUp" | "onPointerCancel"
>) {
  const cadre = useRef<HTMLDivElement>(null);
  const [zoom, setZoom] = useState(1);
  const [naturelle, setNaturelle] = useState<{ largeur: number; hauteur: number } | null>(null);
  const [place, setPlace] = useState({ largeur: 0, hauteur: 0 });

  useLayoutEffect(() => {
    const element = cadre.current;
    if (!element) return;
    const mesurer = () => setPlace({ largeur: element.clientWidth, hauteur: element.clientHeight });
    mesurer();
    const observateur = typeof ResizeObserver === "function" ? new ResizeObserver(mesurer) : null;
    observateur?.observe(element);
    return () => observateur?.disconnect();
  }, []);

  useEffect(() => {
    setNaturelle(null);
    setZoom(1);
  }, [adresse]);

  useZoomALaMolette(cadre, setZoom);

  const taille = naturelle ? tailleAjustee(place, naturelle, zoom) : null;
  return (
    <div className="image-zoomable">
      <div className="outils-zoom">
        <button
          type="button"
          title={traduire("Dézoomer")}
          aria-label={traduire("Dézoomer")}
          disabled={zoom <= 1}
          onClick={() => setZoom(borneZoom(zoom / PAS_BOUTON))}
        >
          −
        </button>
        <button type="button" title={traduire("Ajuster à l'écran")} onClick={() => setZoom(1)}>
          {traduire("{n} %", { n: Math.round(zoom * 100) })}
        </button>
        <button
          type="button"
          title={traduire("Zoomer")}
          aria-label={traduire("Zoomer")}
          disabled={zoom >= 6}
          onClick={() => setZoom(borneZoom(zoom * PAS_BOUTON))}
        >
          +
        </button>
      </div>
      <div className="cadre-image" ref={cadre}>
        {!naturelle && <p className="discret">{traduire("Chargement de l'image…")}</p>}
        <div
          className="fond-occlusion"
          ref={boite}
          style={taille ? { width: taille.largeur, height: taille.hauteur } : { visibility: "hidden" }}
          {...evenements}
        >
          <img
            src={adresse}
            alt=""
            draggable={false}
            onLoad={(e) =>
              setNaturelle({ largeur: e.currentTarget.naturalWidth, hauteur: e.currentTarget.naturalHeight })
            }
          />
          {children}
        </div>
      </div>
    </div>
  );
}
