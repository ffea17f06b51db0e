// Everything a face goes through before display: cleaning, then images by
// key, then TeX. Cleaning comes first so that the display URLs we set and the
// KaTeX markup we add are never second-guessed by it.

import { renderCardMath } from "./math";
import { resolveCardMedia, type ResolveurImage } from "./media";
import { sanitiseCardHtml } from "./sanitise";

export { sanitiseCardHtml };
export type { ResolveurImage };

export async function renderCardFace(html: string, urlImage: ResolveurImage): Promise<string> {
  return renderCardMath(await resolveCardMedia(sanitiseCardHtml(html), urlImage));
}

// While images are still loading: math rendered, images unresolved.
export function renderCardFaceSansImages(html: string): string {
  return renderCardMath(sanitiseCardHtml(html));
}
