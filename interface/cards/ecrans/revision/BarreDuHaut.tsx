// The top bar: "Quitter", the position, and the undo, bury, set-aside and
// delete buttons; at the end of a session, the count of cards rated.

import type { ReactNode } from "react";
import { Link } from "react-router";
import { CirclePause, Shovel, Trash2, Undo2 } from "lucide-react";
import { accorder, traduire } from "../../../src/lib/i18n/traduire";
import { firstBindingLabel } from "../../raccourcis";
import { texteDeLaPosition } from "../../revision/textes";
import type { Seance } from "../../revision/seance";

export function BarreDuHaut({
  seance,
  terminee,
  onAnnuler,
  onEnterrer,
  onMettreDeCote,
  onSupprimer,
}: {
  seance: Seance;
  terminee: boolean;
  onAnnuler: () => void;
  onEnterrer: () => void;
  onMettreDeCote: () => void;
  onSupprimer: () => void;
}) {
  const quitter = (
    <Link className="lien-bouton" to="/flashcards">
      {traduire("Quitter")}
    </Link>
  );
  if (terminee) {
    return (
      <header className="revision-barre">
        {quitter}
        <span className="position">{accorder(seance.notees, "{n} révisée", "{n} révisées")}</span>
        <span className="espace" />
        <BoutonAnnuler seance={seance} onAnnuler={onAnnuler} />
      </header>
    );
  }
  const carte = seance.position < seance.file.length;
  const enterrer = traduire("Enterrer la notion — elle revient demain ({touche})", {
    touche: firstBindingLabel("enterrer"),
  });
  const deCote = traduire("Mettre cette carte de côté ({touche})", { touche: firstBindingLabel("suspend") });
  const supprimer = traduire("Supprimer cette carte définitivement ({touche})", {
    touche: firstBindingLabel("supprimer"),
  });
  return (
    <header className="revision-barre">
      {quitter}
      {seance.file.length > 0 && (
        <span className="position">
          {texteDeLaPosition(seance.position, seance.file.length, seance.epuisee)}
        </span>
      )}
      <span className="espace" />
      <BoutonAnnuler seance={seance} onAnnuler={onAnnuler} />
      <BoutonOutil texte={enterrer} disabled={!carte} onClick={onEnterrer}>
        <Shovel size={18} />
      </BoutonOutil>
      <BoutonOutil texte={deCote} disabled={!carte} onClick={onMettreDeCote}>
        <CirclePause size={18} />
      </BoutonOutil>
      <BoutonOutil texte={supprimer} disabled={!carte} onClick={onSupprimer}>
        <Trash2 size={18} />
      </BoutonOutil>
    </header>
  );
}

function BoutonAnnuler({ seance, onAnnuler }: { seance: Seance; onAnnuler: () => void }) {
  const vide = seance.annulations.length === 0;
  const texte = vide
    ? traduire("Rien à annuler")
    : traduire("Annuler la dernière action ({touche})", { touche: firstBindingLabel("undo") });
  return (
    <BoutonOutil texte={texte} disabled={vide} onClick={onAnnuler}>
      <Undo2 size={18} />
    </BoutonOutil>
  );
}

// An icon button whose words are both its tooltip and its accessible name.
function BoutonOutil({
  texte,
  disabled,
  onClick,
  children,
}: {
  texte: string;
  disabled: boolean;
  onClick: () => void;
  children: ReactNode;
}) {
  return (
    <button
      type="button"
      className="outil"
      title={texte}
      aria-label={texte}
      disabled={disabled}
      onClick={onClick}
    >
      {children}
    </button>
  );
}
