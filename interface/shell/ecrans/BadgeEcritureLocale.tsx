// Shown while the store cannot write to the disk.

import { HardDrive } from "lucide-react";
import { useEffect, useState } from "react";
import { traduire } from "../../src/lib/i18n/traduire";
import { ecouterChangement, localWriteError } from "../../store/localDB";

const INTERVALLE_MS = 4000;

export function BadgeEcritureLocale() {
  const [erreur, setErreur] = useState(localWriteError);
  useEffect(() => {
    const relire = () => setErreur(localWriteError());
    const arreter = ecouterChangement(relire);
    const minuterie = setInterval(relire, INTERVALLE_MS);
    return () => {
      arreter();
      clearInterval(minuterie);
    };
  }, []);
  if (!erreur) return null;
  return (
    <span
      className="badge badge-danger"
      role="status"
      title={traduire(
        "Écriture locale impossible : {erreur}. Vérifie que le dossier Orbilane est bien accessible.",
        { erreur },
      )}
    >
      <HardDrive size={14} />
      {traduire("Disque local inaccessible")}
    </span>
  );
}
