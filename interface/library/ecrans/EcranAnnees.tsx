// "/library": the years.

import { Plus } from "lucide-react";
import { api } from "../../shell/api";
import { avecNom } from "../../library/arbreAffiche";
import { nombreDeSemestres } from "../../library/textesDuCours";
import { traduire } from "../../src/lib/i18n/traduire";
import { CarteNoeud } from "./CarteNoeud";
import { BoutonImporter } from "./BoutonImporter";
import { Fil, versAnnee } from "./Fil";
import { ecrireEtRelire, useArbre } from "./useArbre";
import { useCreation } from "./useCreation";
import { useSuppression } from "./useSuppression";

export function EcranAnnees() {
  const { arbre, montrer, rafraichir } = useArbre();
  const creation = useCreation(rafraichir);
  const suppression = useSuppression();

  const renommer = (id: string, nom: string) => {
    if (arbre) montrer(avecNom(arbre, "academic_years", id, nom));
    void ecrireEtRelire(() => api.renameYear(id, nom), rafraichir, "renommage");
  };

  return (
    <div className="ecran-cours">
      <header className="entete">
        <Fil etapes={[]} />
        <div className="actions">
          <BoutonImporter arbre={arbre} onImporte={rafraichir} />
          <button
            type="button"
            className="principal"
            onClick={() => creation.demanderNom("academic_years", null, (nom) => api.createYear(nom))}
          >
            <Plus size={15} aria-hidden="true" /> {traduire("Année")}
          </button>
        </div>
      </header>
      {arbre?.length === 0 && <p className="vide">{traduire("Crée une année pour commencer.")}</p>}
      <div className="grille">
        {arbre?.map((annee) => (
          <CarteNoeud
            key={annee.id}
            surtitre={traduire("Année")}
            nom={annee.label}
            vers={versAnnee(annee.id)}
            contenu={nombreDeSemestres(annee.semesters.length)}
            onRenommer={(nom) => renommer(annee.id, nom)}
            onSupprimer={() => suppression.demander("academic_years", annee.id, annee.label)}
          />
        ))}
      </div>
      {creation.dialogue}
      {suppression.dialogue}
    </div>
  );
}
