// A batch size: a few presets, or any number from 1 to 500.

import { useState } from "react";
import { tailleSaisie, TAILLE_MAX, TAILLE_MIN } from "../autotest/adresses";

export function ChoixDeLaTaille({
  titre,
  presets,
  taille,
  onChange,
}: {
  titre: string;
  presets: readonly number[];
  taille: number;
  onChange: (taille: number) => void;
}) {
  // What is typed stays as typed until the field is left or the size
  // changes by other means.
  const [saisie, setSaisie] = useState({ texte: String(taille), pour: taille });
  const affichee = saisie.pour === taille ? saisie.texte : String(taille);
  return (
    <section className="choix-taille" role="group" aria-label={titre}>
      <h2>{titre}</h2>
      <div className="actions">
        {presets.map((n) => (
          <button type="button" key={n} aria-pressed={taille === n} onClick={() => onChange(n)}>
            {n}
          </button>
        ))}
        <input
          type="number"
          aria-label={titre}
          min={TAILLE_MIN}
          max={TAILLE_MAX}
          value={affichee}
          onChange={(e) => {
            const n = tailleSaisie(e.target.value, taille);
            setSaisie({ texte: e.target.value, pour: n });
            if (n !== taille) onChange(n);
          }}
          onBlur={() => setSaisie({ texte: String(taille), pour: taille })}
        />
      </div>
    </section>
  );
}
