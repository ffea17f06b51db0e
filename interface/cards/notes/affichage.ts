// A card as the page shows it: its two faces cleaned, their images resolved
// from media keys through the card-media store, and their TeX rendered. The
// review screen and the card editors load this module; the build emits it as
// a module of its own ("assets/rendu-carte.js").

import { cardFaces, type CardFaces } from "./faces";
import { urlImage } from "./magasinImages";
import { renderCardFace, type ResolveurImage } from "./rendu";

export { enregistrerImage, lireImage, poserImage, supprimerImage, urlImage } from "./magasinImages";
export { renderCardFace, sanitiseCardHtml } from "./rendu";

export async function facesAffichees(
  type: unknown,
  fields: unknown,
  templateIndex: number,
  resoudre: ResolveurImage = urlImage,
): Promise<CardFaces> {
  const { front, back } = cardFaces(type, fields, templateIndex);
  const [recto, verso] = await Promise.all([renderCardFace(front, resoudre), renderCardFace(back, resoudre)]);
  return { front: recto, back: verso };
}
