// The zoom of an image box: the image fitted inside its frame (the smaller
// of the two ratios), then multiplied by a zoom from 1 to 6.

export const ZOOM_MIN = 1;
export const ZOOM_MAX = 6;

export function borneZoom(zoom: number): number {
  return Math.min(ZOOM_MAX, Math.max(ZOOM_MIN, zoom));
}

export const PAS_MOLETTE = 1.12;
export const PAS_BOUTON = 1.25;

// One wheel step: up (negative delta) enlarges.
export function zoomMolette(z: number, deltaY: number): number {
  if (deltaY === 0) return z;
  return borneZoom(deltaY < 0 ? z * PAS_MOLETTE : z / PAS_MOLETTE);
}

export function tailleAjustee(
  cadre: { largeur: number; hauteur: number },
  image: { largeur: number; hauteur: number },
  zoom: number,
): { largeur: number; hauteur: number } {
  if (image.largeur <= 0 || image.hauteur <= 0 || cadre.largeur <= 0 || cadre.hauteur <= 0)
    return { largeur: 0, hauteur: 0 };
  const echelle = Math.min(cadre.largeur / image.largeur, cadre.hauteur / image.hauteur) * borneZoom(zoom);
  return { largeur: image.largeur * echelle, hauteur: image.hauteur * echelle };
}
