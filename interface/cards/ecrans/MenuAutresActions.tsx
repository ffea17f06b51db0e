// The deck list's "Autres actions" menu.

import { useEffect, useRef, useState } from "react";
import { traduire } from "../../src/lib/i18n/traduire";

export interface ActionDuMenu {
  nom: string;
  indice?: string;
  separee?: boolean;
  agir: () => void;
}

export function MenuAutresActions({ actions }: { actions: readonly ActionDuMenu[] }) {
  const [ouvert, setOuvert] = useState(false);
  const boite = useRef<HTMLDivElement>(null);
  useEffect(() => {
    if (!ouvert) return;
    const dehors = (e: MouseEvent) => boite.current?.contains(e.target as Node) || setOuvert(false);
    const echap = (e: KeyboardEvent) => {
      if (e.key !== "Escape") return;
      e.preventDefault();
      setOuvert(false);
    };
    document.addEventListener("mousedown", dehors);
    window.addEventListener("keydown", echap);
    return () => {
      document.removeEventListener("mousedown", dehors);
      window.removeEventListener("keydown", echap);
    };
  }, [ouvert]);
  return (
    <div className="autres-actions" ref={boite}>
      <button type="button" aria-haspopup="menu" aria-expanded={ouvert} onClick={() => setOuvert(!ouvert)}>
        {traduire("Autres actions")}
      </button>
      {ouvert && (
        <div className="menu" role="menu" aria-label={traduire("Autres actions")}>
          {actions.map((a) => (
            <div key={a.nom} className="entree-menu">
              {a.separee && <hr />}
              <button type="button" role="menuitem" onClick={() => (setOuvert(false), a.agir())}>
                {a.nom}
                {a.indice && <span className="indice">{a.indice}</span>}
              </button>
            </div>
          ))}
        </div>
      )}
    </div>
  );
}
