// "/library/annee/:yearId": the semesters of a year.

import { Plus } from "lucide-react";
import { Link, useParams } from "react-router";
import { api } from "../../shell/api";
import { avecNom, cheminDe } from "../../library/arbreAffiche";
import { nombreDeMatieres } from "../../library/textesDuCours";
import { traduire } from "../../src/lib/i18n/traduire";
import { CarteNoeud } from "./CarteNoeud";
import { Fil, versAnnee, versSemestre } from "./Fil";
import { ecrireEtRelire, useArbre } from "./useArbre";
import { useCreation } from "./useCreation";
import { useSuppression } from "./useSuppression";

export function EcranSemestres() {
  const yearId = useParams().yearId ?? "";
  const { arbre, frais, montrer, rafraichir } = useArbre();
  const creation = useCreation(rafraichir);
  const suppression = useSuppression();
  const annee = arbre ? cheminDe(arbre, "academic_years", yearId)?.annee : undefined;

  if (!annee) return frais ? <Disparu texte={traduire("Cette année n'existe plus.")} /> : null;

  const renommer = (id: string, nom: string) => {
    if (arbre) montrer(avecNom(arbre, "semesters", id, nom));
    void ecrireEtRelire(() => api.renameSemester(id, nom), rafraichir, "renommage");
  };

  return (
    <div className="ecran-cours">
      <header className="entete">
        <Fil etapes={[{ libelle: annee.label, vers: versAnnee(annee.id) }]} />
        <div className="actions">
          <button
            type="button"
            className="principal"
            onClick={() =>
              creation.demanderNom("semesters", annee.id, (nom) => api.createSemester(annee.id, nom))
            }
          >
            <Plus size={15} aria-hidden="true" /> {traduire("Semestre")}
          </button>
        </div>
      </header>
      <div className="grille">
        {annee.semesters.map((semestre) => (
          <CarteNoeud
            key={semestre.id}
            surtitre={traduire("Semestre")}
            nom={semestre.label}
            vers={versSemestre(semestre.id)}
            contenu={nombreDeMatieres(semestre.subjects.length)}
            onRenommer={(nom) => renommer(semestre.id, nom)}
            onSupprimer={() => suppression.demander("semesters", semestre.id, semestre.label)}
          />
        ))}
      </div>
      {creation.dialogue}
      {suppression.dialogue}
    </div>
  );
}

// A page whose node is gone (deleted here or on another device).
export function Disparu({ texte }: { texte: string }) {
  return (
    <div className="ecran-cours">
      <header className="entete">
        <Fil etapes={[]} />
      </header>
      <p className="vide">
        {texte} <Link to="/library">{traduire("Revenir aux cours")}</Link>
      </p>
    </div>
  );
}
