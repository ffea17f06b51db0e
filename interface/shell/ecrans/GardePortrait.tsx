// Screens that need width ask a tablet held upright to turn. The desktop
// with a mouse never sees this.

import { useEffect, useState, type ReactNode } from "react";
import { traduire } from "../../src/lib/i18n/traduire";

const REQUETE = "(pointer: coarse) and (orientation: portrait)";

function portraitAuDoigt(): boolean {
  return typeof window.matchMedia === "function" && window.matchMedia(REQUETE).matches;
}

// `raison`: the screen's own reason, already translated.
export function GardePortrait({ raison, children }: { raison: string; children: ReactNode }) {
  const [garde, setGarde] = useState(portraitAuDoigt);
  useEffect(() => {
    if (typeof window.matchMedia !== "function") return;
    const requete = window.matchMedia(REQUETE);
    const suivre = () => setGarde(requete.matches);
    requete.addEventListener("change", suivre);
    return () => requete.removeEventListener("change", suivre);
  }, []);
  // The workshop is the one place where portrait is at home.
  const atelierOuvert = typeof document !== "undefined" && document.querySelector("[data-atelier]") !== null;
  if (!garde || atelierOuvert) return <>{children}</>;
  return (
    <div className="garde-portrait" role="note">
      <h2>{traduire("Tourne ton iPad")}</h2>
      <p>{raison}</p>
      <p>
        {traduire("Le portrait reste ouvert là où il sert vraiment : la lecture d'un cours dans l'atelier.")}
      </p>
    </div>
  );
}
