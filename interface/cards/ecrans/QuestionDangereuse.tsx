// A question before a step that cannot be taken back: the page is veiled,
// "Annuler" comes first and the step's own button is marked as dangerous.

import type { ReactNode } from "react";
import { traduire } from "../../src/lib/i18n/traduire";

export function QuestionDangereuse({
  titre,
  action,
  onAnnuler,
  onConfirmer,
  children,
}: {
  titre: string;
  // The confirming button's words.
  action: string;
  onAnnuler: () => void;
  onConfirmer: () => void;
  // What the step will do, said before the buttons.
  children: ReactNode;
}) {
  return (
    <div className="voile" role="alertdialog" aria-label={titre}>
      <div className="boite-dialogue">
        <h3>{titre}</h3>
        <p>{children}</p>
        <button type="button" onClick={onAnnuler}>
          {traduire("Annuler")}
        </button>
        <button type="button" className="danger" onClick={onConfirmer}>
          {action}
        </button>
      </div>
    </div>
  );
}
