// "Importer un calendrier (.ics)": a file chosen, read within its size cap,
// imported in one write; then the report, what was skipped included.

import { useRef, useState } from "react";
import { Voile } from "../../../library/ecrans/Dialogues";
import { traduire } from "../../../src/lib/i18n/traduire";
import { TAILLE_MAX_ICS } from "../../calendrier/ics/lectureIcs";
import { importerCalendrier } from "../../magasin/calendrier";

export function ImportIcs({ onImporte }: { onImporte: () => void }) {
  const entree = useRef<HTMLInputElement>(null);
  const [bilan, setBilan] = useState<string[] | null>(null);
  const [enCours, setEnCours] = useState(false);

  const importer = async (fichier: File) => {
    setEnCours(true);
    try {
      if (fichier.size > TAILLE_MAX_ICS) throw new Error(traduire("fichier trop volumineux"));
      const { issue } = await importerCalendrier(await fichier.text());
      setBilan(issue.lignes);
    } catch (erreur) {
      const message = erreur instanceof Error ? erreur.message : String(erreur);
      setBilan([traduire("Import impossible : {erreur}", { erreur: message })]);
    } finally {
      setEnCours(false);
      onImporte();
    }
  };

  return (
    <>
      <button type="button" disabled={enCours} onClick={() => entree.current?.click()}>
        {traduire("Importer un calendrier (.ics)")}
      </button>
      <input
        ref={entree}
        type="file"
        hidden
        data-import-ics=""
        accept=".ics,text/calendar"
        onChange={(e) => {
          const fichier = e.target.files?.[0];
          e.target.value = "";
          if (fichier) void importer(fichier);
        }}
      />
      {bilan && (
        <Voile
          titre={traduire("Importer un calendrier (.ics)")}
          role="alertdialog"
          onFermer={() => setBilan(null)}
        >
          <div className="bilan-import" role="status">
            {bilan.map((ligne) => (
              <p key={ligne}>{ligne}</p>
            ))}
          </div>
          <button type="button" onClick={() => setBilan(null)}>
            {traduire("OK")}
          </button>
        </Voile>
      )}
    </>
  );
}
