// An image-occlusion card in review: the background fitted to its frame and
// zoomable, the masks placed over it; a click opens or closes any mask.

import { useEffect, useLayoutEffect, useRef, useState } from "react";
import { traduire } from "../../../src/lib/i18n/traduire";
import { occlusionView } from "../../notes/occlusion";
import type { ResolveurImage } from "../../notes/media";
import { borneZoom, PAS_BOUTON } from "../../notes/zoom";
import { useZoomALaMolette } from "../useZoomALaMolette";
import feuille from "./occlusion.css?inline";
import { poserUneFeuille } from "../feuille";

const CADRE_SANS_IMAGE = { l: 4, h: 3 };

// The view is used by more than one screen: it brings its own rules.
const poserLaFeuille = () => poserUneFeuille("occlusion-feuille", feuille);

export function VueOcclusion({
  cardId,
  fields,
  templateIndex,
  reponseVisible,
  resoudre,
}: {
  cardId: string;
  fields: unknown;
  templateIndex: number;
  reponseVisible: boolean;
  resoudre: ResolveurImage;
}) {
  poserLaFeuille();
  const [cliques, setCliques] = useState<ReadonlySet<string>>(new Set());
  const [zoom, setZoom] = useState(1);
  const [adresse, setAdresse] = useState<{ cle: string; url: string } | null>(null);
  const [naturelle, setNaturelle] = useState<{ l: number; h: number } | null>(null);
  // The key whose image could not be had: its masks still show, on a blank
  // frame, so the card stays answerable.
  const [absente, setAbsente] = useState<string | null>(null);
  const [cadre, setCadre] = useState<{ l: number; h: number }>({ l: 0, h: 0 });
  const refCadre = useRef<HTMLDivElement>(null);
  const vue = occlusionView(fields, templateIndex, reponseVisible, cliques);
  const cle = vue?.imageKey ?? null;

  // A new card or image starts closed and unzoomed.
  useEffect(() => {
    setCliques(new Set());
    setZoom(1);
  }, [cardId, cle]);

  useEffect(() => {
    if (cle === null) return;
    let vivant = true;
    setNaturelle(null);
    resoudre(cle).then(
      (url) => vivant && setAdresse({ cle, url }),
      (raison: unknown) => {
        console.warn("[revision] image d'occlusion", raison);
        if (vivant) setAbsente(cle);
      },
    );
    return () => void (vivant = false);
  }, [cle, resoudre]);

  useLayoutEffect(() => {
    const element = refCadre.current;
    if (!element) return;
    const mesurer = () => setCadre({ l: element.clientWidth, h: element.clientHeight });
    mesurer();
    if (typeof ResizeObserver === "undefined") return;
    const observateur = new ResizeObserver(mesurer);
    observateur.observe(element);
    return () => observateur.disconnect();
  }, [vue !== null]);

  useZoomALaMolette(refCadre, setZoom, vue !== null);

  if (!vue) return <p className="discret">{traduire("Occlusion illisible.")}</p>;

  const sansImage = absente !== null && absente === cle;
  const image = !sansImage && adresse?.cle === cle ? adresse.url : null;
  const taille = sansImage ? CADRE_SANS_IMAGE : naturelle;
  const echelle =
    taille && cadre.l > 0 && cadre.h > 0 ? Math.min(cadre.l / taille.l, cadre.h / taille.h) * zoom : null;
  const basculer = (cleMasque: string) =>
    setCliques((avant) => {
      const suivant = new Set(avant);
      if (suivant.has(cleMasque)) suivant.delete(cleMasque);
      else suivant.add(cleMasque);
      return suivant;
    });

  return (
    <div className="revision-occlusion">
      <div className="zoom">
        <button
          type="button"
          title={traduire("Dézoomer")}
          onClick={() => setZoom((z) => borneZoom(z / PAS_BOUTON))}
        >
          −
        </button>
        <button type="button" title={traduire("Ajuster à l'écran")} onClick={() => setZoom(1)}>
          {Math.round(zoom * 100)} %
        </button>
        <button
          type="button"
          title={traduire("Zoomer")}
          onClick={() => setZoom((z) => borneZoom(z * PAS_BOUTON))}
        >
          +
        </button>
      </div>
      <div className="cadre" ref={refCadre}>
        {sansImage && <p className="discret">{traduire("Image introuvable dans le coffre.")}</p>}
        {!sansImage && (!image || !echelle) && (
          <p className="discret">{traduire("Chargement de l'image…")}</p>
        )}
        {(image || sansImage) && (
          <div
            className="boite"
            style={
              echelle && taille
                ? { width: taille.l * echelle, height: taille.h * echelle }
                : { position: "absolute", visibility: "hidden" }
            }
          >
            {image && (
              <img
                src={image}
                alt=""
                onLoad={(e) =>
                  setNaturelle({
                    l: e.currentTarget.naturalWidth || 1,
                    h: e.currentTarget.naturalHeight || 1,
                  })
                }
                onError={() => setAbsente(cle)}
              />
            )}
            {vue.masques.map((masque) => (
              <div
                key={masque.cle}
                className={masque.ouvert ? "masque ouvert" : masque.teste ? "masque teste" : "masque"}
                title={traduire("Cliquer pour révéler")}
                onClick={() => basculer(masque.cle)}
                style={{
                  left: `${masque.gauche}%`,
                  top: `${masque.haut}%`,
                  width: `${masque.largeur}%`,
                  height: `${masque.hauteur}%`,
                  ...(masque.couleur ? { background: masque.couleur, borderColor: masque.couleur } : {}),
                }}
              >
                {masque.texte}
              </div>
            ))}
          </div>
        )}
      </div>
    </div>
  );
}
