// A question's display HTML with its images' addresses filled in once they
// are known: the text shows at once, its pictures as soon as they resolve.

import { useEffect, useState } from "react";
import { resolveCardMedia } from "../../cards/notes/media";
import { urlImage as urlImageDuCoffre } from "../../cards/notes/magasinImages";

export type ResolveurDImage = (cle: string) => Promise<string>;

export function useImagesDuTexte(html: string, urlImage: ResolveurDImage = urlImageDuCoffre): string {
  const [resolu, setResolu] = useState<{ source: string; html: string } | null>(null);
  useEffect(() => {
    if (!html.includes("data-mkey")) return;
    let actif = true;
    resolveCardMedia(html, urlImage).then(
      (avecImages) => actif && setResolu({ source: html, html: avecImages }),
      () => undefined,
    );
    return () => {
      actif = false;
    };
  }, [html, urlImage]);
  return resolu?.source === html ? resolu.html : html;
}
