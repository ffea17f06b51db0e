// Deleting a node of the tree: a confirmation per level; the node leaves the
// shown tree at once, the deletion runs, and the stored tree is read again
// whether it succeeded or not (a failed one shows the node again).

import { useState, type ReactNode } from "react";
import { api } from "../../shell/api";
import { sansNoeud } from "../../library/arbreAffiche";
import { MESSAGE_DE_SUPPRESSION, titreDeSuppression, type NiveauArbre } from "../../library/textesDuCours";
import { traduire } from "../../src/lib/i18n/traduire";
import { ConfirmationDeSuppression } from "./Dialogues";
import { ecrireEtRelire, useArbre } from "./useArbre";

const SUPPRESSIONS: Record<NiveauArbre, (id: string) => Promise<unknown>> = {
  academic_years: (id) => api.deleteYear(id),
  semesters: (id) => api.deleteSemester(id),
  subjects: (id) => api.deleteSubject(id),
  chapters: (id) => api.deleteChapter(id),
};

export function useSuppression(): {
  demander: (niveau: NiveauArbre, id: string, nom: string) => void;
  dialogue: ReactNode;
} {
  const { arbre, montrer, rafraichir } = useArbre();
  const [cible, setCible] = useState<{ niveau: NiveauArbre; id: string; nom: string } | null>(null);

  const confirmer = () => {
    if (!cible) return;
    setCible(null);
    if (arbre) montrer(sansNoeud(arbre, cible.niveau, cible.id));
    void ecrireEtRelire(() => SUPPRESSIONS[cible.niveau](cible.id), rafraichir, "suppression");
  };

  return {
    demander: (niveau, id, nom) => setCible({ niveau, id, nom }),
    dialogue: cible && (
      <ConfirmationDeSuppression
        titre={titreDeSuppression(cible.niveau, cible.nom)}
        message={traduire(MESSAGE_DE_SUPPRESSION)}
        onAnnuler={() => setCible(null)}
        onConfirmer={confirmer}
      />
    ),
  };
}
