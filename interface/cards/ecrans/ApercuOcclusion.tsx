// The deck browser's preview of an occlusion note: its image with every mask
// numbered from 1. The box is exactly the image (decks.css), so a mask's
// fractions of the image are fractions of the box.

import { useEffect, useState } from "react";
import type { ResolveurImage } from "../notes/media";
import { urlImage } from "../notes/magasinImages";
import type { NoteFields } from "../notes/types";

export function ApercuOcclusion({
  champs,
  resoudre = urlImage,
}: {
  champs: NoteFields;
  resoudre?: ResolveurImage;
}) {
  const [adresse, setAdresse] = useState<string | null>(null);
  useEffect(() => {
    let vivant = true;
    if (typeof champs.imageKey === "string")
      void resoudre(champs.imageKey).then(
        (a) => vivant && setAdresse(a),
        () => undefined,
      );
    return () => void (vivant = false);
  }, [champs.imageKey, resoudre]);
  const masques = Array.isArray(champs.occlusions) ? champs.occlusions : [];
  return (
    <div className="apercu-occlusion">
      {adresse && <img src={adresse} alt="" />}
      {masques.map((m, i) => (
        <div
          key={i}
          className="masque"
          style={{
            left: `${(m.x ?? 0) * 100}%`,
            top: `${(m.y ?? 0) * 100}%`,
            width: `${(m.w ?? 0) * 100}%`,
            height: `${(m.h ?? 0) * 100}%`,
          }}
        >
          {i + 1}
        </div>
      ))}
    </div>
  );
}
