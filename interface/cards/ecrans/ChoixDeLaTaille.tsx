// A batch size: a few presets, or any number from 1 to 500.

import { useEffect, useState } from "react";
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
  // What is typed stays as typed until the field is left.
  const [saisie, setSaisie] = useState(String(taille));
  useEffect(() => setSaisie(String(taille)), [taille]);
  return (
    <section className="choix-taille" role="group" aria-label={titre}>
      <h2>{titre}</h2>
      <div className="actions">
        {presets.map((n) => (
          <button
            type="button"
            key={n}
            aria-pressed={taille === n}
            className={taille === n ? "principal" : undefined}
            onClick={() => onChange(n)}
          >
            {n}
          </button>
        ))}
        <input
          type="number"
          aria-label={titre}
          min={TAILLE_MIN}
          max={TAILLE_MAX}
          value={saisie}
          onChange={(e) => {
            setSaisie(e.target.value);
            const n = tailleSaisie(e.target.value, taille);
            if (n !== taille) onChange(n);
          }}
          onBlur={() => setSaisie(String(taille))}
        />
      </div>
    </section>
  );
}
