// What opens over the review: the delete question and the image light box.

import { useEffect, useRef } from "react";
import { traduire } from "../../../src/lib/i18n/traduire";
import { texteDeLaQuestion } from "../../revision/textes";

export function QuestionSuppression({
  cartes,
  onConfirmer,
  onAnnuler,
}: {
  cartes: number;
  onConfirmer: () => void;
  onAnnuler: () => void;
}) {
  const refAnnuler = useRef<HTMLButtonElement>(null);
  useEffect(() => {
    refAnnuler.current?.focus();
    const echap = (e: KeyboardEvent) => {
      if (e.key !== "Escape") return;
      e.preventDefault();
      onAnnuler();
    };
    window.addEventListener("keydown", echap);
    return () => window.removeEventListener("keydown", echap);
  }, [onAnnuler]);
  return (
    <div className="revision-voile" onMouseDown={(e) => e.target === e.currentTarget && onAnnuler()}>
      <div className="revision-question" role="alertdialog" aria-label={traduire("Supprimer cette carte ?")}>
        <h3>{traduire("Supprimer cette carte ?")}</h3>
        <p>{texteDeLaQuestion(cartes)}</p>
        <div className="actions">
          <button type="button" ref={refAnnuler} onClick={onAnnuler}>
            {traduire("Annuler")}
          </button>
          <button type="button" className="danger" onClick={onConfirmer}>
            {traduire("Supprimer")}
          </button>
        </div>
      </div>
    </div>
  );
}

export function Visionneuse({ url, onFermer }: { url: string; onFermer: () => void }) {
  return (
    <div
      className="revision-visionneuse"
      role="dialog"
      aria-label={traduire("Clic ou Échap pour fermer")}
      onClick={onFermer}
    >
      <img src={url} alt="" />
      <span>{traduire("Clic ou Échap pour fermer")}</span>
    </div>
  );
}
