// An image-occlusion card as a learner sees it: the background image with
// its masks, the tested ones opening when the answer is shown.

import { useEffect, useState } from "react";
import { traduire } from "../../src/lib/i18n/traduire";
import { occlusionView } from "../notes/occlusion";
import { urlImage } from "../notes/magasinImages";

const AUCUN_CLIC: ReadonlySet<string> = new Set();

export function OcclusionAffichee({
  fields,
  templateIndex,
  reponseVisible,
}: {
  fields: unknown;
  templateIndex: number;
  reponseVisible: boolean;
}) {
  const vue = occlusionView(fields, templateIndex, reponseVisible, AUCUN_CLIC);
  const cle = vue?.imageKey ?? null;
  const [adresse, setAdresse] = useState<{ cle: string; url: string } | null>(null);
  useEffect(() => {
    if (cle === null) return;
    let vivant = true;
    urlImage(cle).then(
      (url) => vivant && setAdresse({ cle, url }),
      (raison: unknown) => console.warn("[autotest] image absente", raison),
    );
    return () => void (vivant = false);
  }, [cle]);
  if (!vue) return <p className="discret">{traduire("Occlusion illisible.")}</p>;
  return (
    <div className="fond-occlusion vue-occlusion">
      {adresse?.cle === cle ? <img src={adresse.url} alt="" /> : <div className="fond-en-attente" />}
      {vue.masques.map((masque) => (
        <div
          key={masque.cle}
          className={masque.ouvert ? "masque ouvert" : masque.teste ? "masque teste" : "masque"}
          style={{
            left: `${masque.gauche}%`,
            top: `${masque.haut}%`,
            width: `${masque.largeur}%`,
            height: `${masque.hauteur}%`,
            ...(masque.couleur ? { background: masque.couleur } : {}),
          }}
        >
          {masque.texte}
        </div>
      ))}
    </div>
  );
}
