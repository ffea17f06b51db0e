// The « Importer » button of the years and subjects screens, and its dialog.

import { useState } from "react";
import { Upload } from "lucide-react";
import type { AnneeArbre } from "../arbreDesCours";
import { cacheRequetes } from "../../shell/cacheRequetes";
import { traduire } from "../../src/lib/i18n/traduire";
import { DialogueDImport } from "./DialogueDImport";

export function BoutonImporter({
  arbre,
  onImporte,
}: {
  arbre: readonly AnneeArbre[] | undefined;
  onImporte: () => void;
}) {
  const [ouvert, setOuvert] = useState(false);
  // Files are filed under a semester's subjects: without one there is nowhere to go.
  const sansSemestre = !arbre?.some((annee) => annee.semesters.length > 0);
  return (
    <>
      <button
        type="button"
        disabled={sansSemestre}
        title={
          sansSemestre
            ? traduire("Crée d'abord une année et un semestre : c'est là que les cours se rangent.")
            : undefined
        }
        onClick={() => setOuvert(true)}
      >
        <Upload size={15} aria-hidden="true" /> {traduire("Importer")}
      </button>
      {ouvert && arbre && (
        <DialogueDImport
          arbre={arbre}
          onFermer={() => setOuvert(false)}
          onImporte={() => {
            cacheRequetes.toutPerimer();
            onImporte();
          }}
        />
      )}
    </>
  );
}
