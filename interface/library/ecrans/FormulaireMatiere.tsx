// A subject's name and colour: the inline form that creates one (its colour
// preselected by its place to come) and the one that edits it.

import { useState } from "react";
import { PALETTE_MATIERES } from "../../library/couleursMatieres";
import { traduire } from "../../src/lib/i18n/traduire";

export function FormulaireMatiere({
  nom: nomInitial = "",
  couleur: couleurInitiale,
  action,
  onValider,
  onAnnuler,
}: {
  nom?: string;
  couleur: string;
  // The submit button's words, already translated ("Créer", "Enregistrer").
  action: string;
  onValider: (nom: string, couleur: string) => void;
  onAnnuler: () => void;
}) {
  const [nom, setNom] = useState(nomInitial);
  const [couleur, setCouleur] = useState(couleurInitiale);
  return (
    <form
      className="formulaire-matiere"
      onSubmit={(e) => {
        e.preventDefault();
        onValider(nom, couleur);
      }}
      onKeyDown={(e) => {
        if (e.key !== "Escape") return;
        e.preventDefault();
        onAnnuler();
      }}
    >
      <input
        autoFocus
        aria-label={traduire("Nom de la matière")}
        placeholder={traduire("Nom de la matière (ex. Anatomie)")}
        value={nom}
        onChange={(e) => setNom(e.target.value)}
      />
      <div className="nuancier" role="radiogroup" aria-label={traduire("Couleur de la matière")}>
        {PALETTE_MATIERES.map((c) => (
          <button
            type="button"
            key={c}
            role="radio"
            aria-checked={c === couleur}
            aria-label={c}
            className="nuance"
            style={{ background: c }}
            onClick={() => setCouleur(c)}
          />
        ))}
      </div>
      <div className="boutons">
        <button type="button" onClick={onAnnuler}>
          {traduire("Annuler")}
        </button>
        <button type="submit" className="principal">
          {action}
        </button>
      </div>
    </form>
  );
}
