// A section's subject name, renamed in place: the new name holds everywhere
// in the application.

import { useState } from "react";
import { traduire } from "../../src/lib/i18n/traduire";

export function NomDeMatiere({ nom, onRenommer }: { nom: string; onRenommer: (nom: string) => void }) {
  const [saisie, setSaisie] = useState<string | null>(null);
  const valider = () => {
    const nouveau = (saisie ?? "").trim();
    setSaisie(null);
    if (nouveau !== "" && nouveau !== nom) onRenommer(nouveau);
  };
  if (saisie !== null)
    return (
      <input
        autoFocus
        className="renommer-matiere"
        aria-label={traduire("Renommer cette matière (partout dans l'application)")}
        value={saisie}
        onChange={(e) => setSaisie(e.target.value)}
        onBlur={valider}
        onKeyDown={(e) => {
          if (e.key === "Enter") valider();
          if (e.key === "Escape") (e.preventDefault(), setSaisie(null));
        }}
      />
    );
  return (
    <h3>
      <button
        type="button"
        className="nom-matiere"
        title={traduire("Renommer cette matière (partout dans l'application)")}
        onClick={() => setSaisie(nom)}
      >
        {nom}
      </button>
    </h3>
  );
}
