// The card of a year or a semester: its kicker, its name (a link to its page,
// renamed in place), what it holds, and its delete button.

import { Trash2 } from "lucide-react";
import { Link } from "react-router";
import { traduire } from "../../src/lib/i18n/traduire";
import { NomEnPlace } from "./NomEnPlace";

export function CarteNoeud({
  surtitre,
  nom,
  vers,
  contenu,
  onRenommer,
  onSupprimer,
}: {
  surtitre: string;
  nom: string;
  vers: string;
  contenu: string;
  onRenommer: (nom: string) => void;
  onSupprimer: () => void;
}) {
  return (
    <article className="carte-noeud" aria-label={nom}>
      <span className="surtitre">{surtitre}</span>
      <h2>
        <NomEnPlace nom={nom} onRenommer={onRenommer}>
          <Link to={vers}>{nom}</Link>
        </NomEnPlace>
      </h2>
      <div className="pied">
        <span className="discret">{contenu}</span>
        <button
          type="button"
          className="icone danger"
          aria-label={traduire("Supprimer « {nom} »", { nom })}
          title={traduire("Supprimer")}
          onClick={onSupprimer}
        >
          <Trash2 size={15} aria-hidden="true" />
        </button>
      </div>
    </article>
  );
}
