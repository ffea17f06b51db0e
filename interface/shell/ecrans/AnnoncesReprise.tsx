// Documents edited in another application and picked up again are
// announced for a few seconds.

import { useEffect, useState } from "react";
import { traduire } from "../../src/lib/i18n/traduire";

export const EVENEMENT_DOCUMENTS_REPRIS = "orbilane:documents-repris";
const DUREE_MS = 5000;

interface DocumentRepris {
  docId: string;
  titre: string;
}

export function texteDeReprise(documents: readonly DocumentRepris[]): string {
  if (documents.length === 1) {
    return traduire("« {titre} » a été modifié hors de l'app — c'est pris en compte.", {
      titre: documents[0]?.titre ?? "",
    });
  }
  return traduire("{n} documents modifiés hors de l'app — c'est pris en compte.", { n: documents.length });
}

export function AnnoncesReprise() {
  const [texte, setTexte] = useState<string | null>(null);
  useEffect(() => {
    let minuterie: ReturnType<typeof setTimeout> | undefined;
    const ecouteur = (evenement: Event) => {
      const documents = (evenement as CustomEvent<unknown>).detail;
      if (!Array.isArray(documents) || documents.length === 0) return;
      setTexte(texteDeReprise(documents as DocumentRepris[]));
      clearTimeout(minuterie);
      minuterie = setTimeout(() => setTexte(null), DUREE_MS);
    };
    window.addEventListener(EVENEMENT_DOCUMENTS_REPRIS, ecouteur);
    return () => {
      window.removeEventListener(EVENEMENT_DOCUMENTS_REPRIS, ecouteur);
      clearTimeout(minuterie);
    };
  }, []);
  return texte ? (
    <div className="annonce" role="status">
      {texte}
    </div>
  ) : null;
}
