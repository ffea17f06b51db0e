// A node's name edited where it is shown: Enter or leaving the field keeps a
// trimmed, non-empty, changed name; Escape puts the old one back.

import { useState, type ReactNode } from "react";
import { Pencil } from "lucide-react";
import { traduire } from "../../src/lib/i18n/traduire";

export function nomRetenu(saisi: string, actuel: string): string | null {
  const nom = saisi.trim();
  return nom === "" || nom === actuel ? null : nom;
}

export function NomEnPlace({
  nom,
  onRenommer,
  children,
}: {
  nom: string;
  onRenommer: (nom: string) => void;
  // How the name reads when it is not edited (a link to its page…).
  children: ReactNode;
}) {
  const [saisi, setSaisi] = useState<string | null>(null);
  if (saisi === null) {
    return (
      <span className="nom-en-place">
        {children}
        <button
          type="button"
          className="icone"
          aria-label={traduire("Renommer « {nom} »", { nom })}
          title={traduire("Renommer")}
          onClick={() => setSaisi(nom)}
        >
          <Pencil size={14} aria-hidden="true" />
        </button>
      </span>
    );
  }
  const valider = () => {
    const retenu = nomRetenu(saisi, nom);
    setSaisi(null);
    if (retenu !== null) onRenommer(retenu);
  };
  return (
    <input
      className="nom-en-place"
      autoFocus
      aria-label={traduire("Nouveau nom de « {nom} »", { nom })}
      value={saisi}
      onChange={(e) => setSaisi(e.target.value)}
      onBlur={valider}
      onKeyDown={(e) => {
        if (e.key === "Enter") {
          e.preventDefault();
          valider();
        } else if (e.key === "Escape") {
          e.preventDefault();
          setSaisi(null);
        }
      }}
    />
  );
}
