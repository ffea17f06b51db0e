// "/library/semestre/:semesterId": the subjects of a semester, as blocks with
// their cards' state or as lines; created by the inline form, edited in
// place, reordered by their grip.

import { useEffect, useState } from "react";
import { Folder, Pencil, Plus, Trash2 } from "lucide-react";
import { Link, useNavigate, useParams } from "react-router";
import { api, type EtatDesCartes, type MatiereArbre } from "../../shell/api";
import { useRequete } from "../../shell/useRequete";
import { ecrireReglage, lireReglage } from "../../hote/reglagesLocaux";
import { avecMatiere, avecOrdreDesMatieres, cheminDe } from "../../library/arbreAffiche";
import { couleurAffichee, couleurProposee } from "../../library/couleursMatieres";
import { ETAT_VIDE } from "../../library/etatDesCartes";
import { oublierSemestre, retenirSemestre } from "../../library/semestreRetenu";
import {
  ligneDEtat,
  nombreDeCartes,
  nombreDeGroupes,
  nombreDePolys,
  genreDeLigneDEtat,
} from "../../library/textesDuCours";
import { traduire } from "../../src/lib/i18n/traduire";
import { BoutonImporter } from "./BoutonImporter";
import { Fil, versAnnee, versMatiere, versSemestre } from "./Fil";
import { FormulaireMatiere } from "./FormulaireMatiere";
import { Jauge } from "./Jauge";
import { ecrireEtRelire, useArbre } from "./useArbre";
import { useCreation } from "./useCreation";
import { useOrdre } from "./useOrdre";
import { useSuppression } from "./useSuppression";
import { VoletSemestre } from "./VoletSemestre";

const CLE_VUE = "orbilane.vueMatieres";
type Vue = "blocs" | "lignes";
const lireVue = (): Vue => (lireReglage(CLE_VUE) === "lignes" ? "lignes" : "blocs");

export const CLE_ETATS = "etats-des-matieres";

export function EcranMatieres() {
  const semesterId = useParams().semesterId ?? "";
  const navigate = useNavigate();
  const { arbre, frais, montrer, rafraichir } = useArbre();
  const etats = useRequete(CLE_ETATS, () => api.subjectCardStates()).data ?? {};
  const creation = useCreation(rafraichir);
  const suppression = useSuppression();
  const [vue, setVue] = useState<Vue>(lireVue);
  const [formulaire, setFormulaire] = useState(false);
  const [enEdition, setEnEdition] = useState<string | null>(null);

  const chemin = arbre ? cheminDe(arbre, "semesters", semesterId) : null;
  const semestre = chemin?.semestre;
  const matieres = semestre?.subjects ?? [];
  const ordre = useOrdre(
    matieres.map((m) => m.id),
    (ids) => {
      if (arbre) montrer(avecOrdreDesMatieres(arbre, semesterId, ids));
      void ecrireEtRelire(() => api.reorderSubjects(semesterId, ids), rafraichir, "ordre");
    },
  );

  const trouve = semestre !== undefined;
  useEffect(() => {
    if (trouve) retenirSemestre(semesterId);
    else if (frais) {
      // Deleted, here or on another device: « Cours » must stop leading here.
      oublierSemestre();
      void navigate("/library", { replace: true });
    }
  }, [trouve, frais, semesterId, navigate]);

  if (!chemin || !semestre) return null;
  const { annee } = chemin;

  const choisirVue = (suivante: Vue) => {
    setVue(suivante);
    ecrireReglage(CLE_VUE, suivante);
  };
  const changer = (matiere: MatiereArbre, nom: string, couleur: string) => {
    setEnEdition(null);
    // A blank name keeps the old one.
    const changements = { name: nom.trim() || matiere.name, color: couleur };
    if (arbre) montrer(avecMatiere(arbre, matiere.id, changements));
    void ecrireEtRelire(() => api.updateSubject(matiere.id, changements), rafraichir, "modification");
  };
  const creer = (nom: string, couleur: string) => {
    if (nom.trim() === "") return;
    setFormulaire(false);
    creation.proposer("subjects", semestre.id, nom, (n) => api.createSubject(semestre.id, n, couleur));
  };

  return (
    <div className="ecran-cours">
      <VoletSemestre annee={annee} semestre={semestre} />
      <header className="entete">
        <Fil
          etapes={[
            { libelle: annee.label, vers: versAnnee(annee.id) },
            { libelle: semestre.label, vers: versSemestre(semestre.id) },
          ]}
        />
        <div className="actions">
          <span className="bascule" role="group">
            <button type="button" aria-pressed={vue === "blocs"} onClick={() => choisirVue("blocs")}>
              {traduire("Blocs")}
            </button>
            <button type="button" aria-pressed={vue === "lignes"} onClick={() => choisirVue("lignes")}>
              {traduire("Lignes")}
            </button>
          </span>
          <BoutonImporter arbre={arbre} onImporte={rafraichir} />
          <button type="button" className="principal" onClick={() => setFormulaire(true)}>
            <Plus size={15} aria-hidden="true" /> {traduire("Matière")}
          </button>
        </div>
      </header>
      {formulaire && (
        <FormulaireMatiere
          couleur={couleurProposee(matieres.length)}
          action={traduire("Créer")}
          onValider={creer}
          onAnnuler={() => setFormulaire(false)}
        />
      )}
      {vue === "blocs" ? (
        <div className="grille">
          {matieres.map((matiere, i) => {
            const couleur = couleurAffichee(matiere.color, i);
            const etat = etats[matiere.id] ?? ETAT_VIDE;
            if (enEdition === matiere.id) {
              return (
                <div key={matiere.id} className="carte-matiere" {...ordre.cible(matiere.id)}>
                  <FormulaireMatiere
                    nom={matiere.name}
                    couleur={couleur}
                    action={traduire("Enregistrer")}
                    onValider={(nom, c) => changer(matiere, nom, c)}
                    onAnnuler={() => setEnEdition(null)}
                  />
                </div>
              );
            }
            return (
              <article
                key={matiere.id}
                className="carte-matiere"
                aria-label={matiere.name}
                style={{ borderTopColor: couleur }}
                {...ordre.cible(matiere.id)}
              >
                <div className="tete">
                  <button {...ordre.poignee(matiere.id, matiere.name)}>⋮⋮</button>
                  <Folder size={18} aria-hidden="true" style={{ color: couleur }} />
                  <h2>
                    <Link to={versMatiere(matiere.id)}>{matiere.name}</Link>
                  </h2>
                  <button
                    type="button"
                    className="icone"
                    aria-label={traduire("Modifier « {nom} »", { nom: matiere.name })}
                    title={traduire("Modifier")}
                    onClick={() => setEnEdition(matiere.id)}
                  >
                    <Pencil size={14} aria-hidden="true" />
                  </button>
                  <button
                    type="button"
                    className="icone danger"
                    aria-label={traduire("Supprimer « {nom} »", { nom: matiere.name })}
                    title={traduire("Supprimer")}
                    onClick={() => suppression.demander("subjects", matiere.id, matiere.name)}
                  >
                    <Trash2 size={15} aria-hidden="true" />
                  </button>
                </div>
                <p className="discret">
                  {nombreDeGroupes(matiere.chapters.length)} · {nombreDePolys(etat.polys)}
                </p>
                <p className="cartes">{nombreDeCartes(etat.total)}</p>
                <Jauge etat={etat} />
                <LigneDEtat etat={etat} />
              </article>
            );
          })}
        </div>
      ) : (
        <Lignes matieres={matieres} etats={etats} />
      )}
      {creation.dialogue}
      {suppression.dialogue}
    </div>
  );
}

function LigneDEtat({ etat }: { etat: EtatDesCartes }) {
  return <p className={`etat ${genreDeLigneDEtat(etat)}`}>{ligneDEtat(etat)}</p>;
}

function Lignes({
  matieres,
  etats,
}: {
  matieres: readonly MatiereArbre[];
  etats: Record<string, EtatDesCartes>;
}) {
  return (
    <>
      <table className="lignes-matieres">
        <thead>
          <tr>
            <th>{traduire("Matière")}</th>
            <th>{traduire("Groupes")}</th>
            <th>{traduire("Cartes")}</th>
          </tr>
        </thead>
        <tbody>
          {matieres.map((matiere, i) => {
            const etat = etats[matiere.id] ?? ETAT_VIDE;
            return (
              <tr key={matiere.id}>
                <td>
                  <span
                    className="pastille"
                    aria-hidden="true"
                    style={{ background: couleurAffichee(matiere.color, i) }}
                  />
                  <Link to={versMatiere(matiere.id)}>{matiere.name}</Link>
                </td>
                <td>{matiere.chapters.length}</td>
                <td>
                  {etat.total === 0 ? (
                    <span className="discret">{traduire("pas de cartes")}</span>
                  ) : (
                    <span className="cartes-ligne">
                      <Jauge etat={etat} />
                      {etat.aRevoir > 0 && <strong className="a-revoir">{etat.aRevoir}</strong>}
                    </span>
                  )}
                </td>
              </tr>
            );
          })}
        </tbody>
      </table>
      <p className="discret note">{traduire("Le chiffre orange compte les cartes à revoir aujourd'hui.")}</p>
    </>
  );
}
