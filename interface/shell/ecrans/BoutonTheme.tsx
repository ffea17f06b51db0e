// The light/dark toggle of the full-window screens: it names the theme it
// leads to.

import { Moon, Sun } from "lucide-react";
import { traduire } from "../../src/lib/i18n/traduire";
import { useTheme } from "../abonnements";
import { basculerTheme } from "../theme";

export function BoutonTheme({ avecLibelle = false }: { avecLibelle?: boolean }) {
  const theme = useTheme();
  const versClair = theme === "dark";
  const titre = versClair ? traduire("Passer en clair") : traduire("Passer en sombre");
  return (
    <button
      type="button"
      className={`bouton bouton-discret${avecLibelle ? "" : " bouton-icone"}`}
      title={titre}
      aria-label={titre}
      onClick={basculerTheme}
    >
      {versClair ? <Sun size={18} /> : <Moon size={18} />}
      {avecLibelle ? <span>{versClair ? traduire("Clair") : traduire("Sombre")}</span> : null}
    </button>
  );
}
