// "/library/matiere/:subjectId": the groups of a subject, each listing its
// documents, then the subject's documents filed in no group.

import { useEffect, useState } from "react";
import { FileText, Image, Plus, Trash2 } from "lucide-react";
import { Link, useParams } from "react-router";
import { api, type ChapitreArbre, type DocumentDeMatiere } from "../../shell/api";
import { cacheRequetes } from "../../shell/cacheRequetes";
import { useEcranPresent } from "../../shell/ecransPresents";
import { useRequete } from "../../shell/useRequete";
import { ecrireReglage, lireReglage } from "../../hote/reglagesLocaux";
import { avecNom, avecOrdreDesGroupes, cheminDe } from "../../library/arbreAffiche";
import { couleurAffichee } from "../../library/couleursMatieres";
import { retenirSemestre } from "../../library/semestreRetenu";
import { apresLeDepot, issueDuDepot, type CibleDuDepot } from "../../library/depotDesDocuments";
import { nombreDeDocuments } from "../../library/textesDuCours";
import { aTraduire, traduire } from "../../src/lib/i18n/traduire";
import { CarteDeDocument } from "./CarteDeDocument";
import { CerclesDePassages } from "./CerclesDePassages";
import { ConfirmationDeSuppression } from "./Dialogues";
import { Fil, versAnnee, versGroupe, versMatiere, versSemestre } from "./Fil";
import { NomEnPlace } from "./NomEnPlace";
import { TitreDefilant } from "./TitreDefilant";
import { Disparu } from "./EcranSemestres";
import { ecrireEtRelire, useArbre } from "./useArbre";
import { useCreation } from "./useCreation";
import { useGlisseDocuments } from "./useGlisseDocuments";
import { useOrdre } from "./useOrdre";
import { useSuppression } from "./useSuppression";
import { VoletSemestre } from "./VoletSemestre";

const CLE_VUE_DOCS = "vantrel.docsView";
type VueDocs = "grid" | "list";

const MESSAGE_SUPPRESSION_DOCUMENT = aTraduire(
  "Le document et ses annotations seront supprimés définitivement, y compris le fichier dans le dossier Orbilane. Action irréversible.",
);

export const cleDesDocuments = (subjectId: string) => `documents-de-la-matiere:${subjectId}`;

export function EcranGroupes() {
  const subjectId = useParams().subjectId ?? "";
  const { arbre, frais, montrer, rafraichir } = useArbre();
  const cleDocs = cleDesDocuments(subjectId);
  const documents = useRequete(cleDocs, () => api.subjectDocuments(subjectId)).data;
  const relireDocuments = () => cacheRequetes.perimer(cleDocs);
  // A move or a new order is shown at once, written, then read again.
  const glisse = useGlisseDocuments(
    (documentId: string, cible: CibleDuDepot) => {
      if (!documents) return;
      const issue = issueDuDepot(documents, documentId, cible);
      if (!issue) return;
      cacheRequetes.ecrire(cleDocs, apresLeDepot(documents, issue));
      void ecrireEtRelire(
        () =>
          issue.genre === "ranger"
            ? api.updateDocument(issue.documentId, { chapterId: issue.chapterId })
            : api.reorderDocuments(issue.ids),
        relireDocuments,
        issue.genre === "ranger" ? "rangement" : "ordre",
      );
    },
    (documentId: string) => {
      const liste = Object.entries(documents?.parGroupe ?? {}).find(([, docs]) =>
        docs.some((d) => d.id === documentId),
      );
      return liste
        ? { ids: liste[1].map((d) => d.id), groupe: liste[0] }
        : { ids: (documents?.nonClasses ?? []).map((d) => d.id), groupe: null };
    },
  );
  const creation = useCreation(rafraichir);
  const suppression = useSuppression();
  const [docASupprimer, setDocASupprimer] = useState<DocumentDeMatiere | null>(null);
  const [vueDocs, setVueDocs] = useState<VueDocs>(() =>
    lireReglage(CLE_VUE_DOCS) === "list" ? "list" : "grid",
  );
  const pageDeGroupe = useEcranPresent("LibraryGroupe");

  const chemin = arbre ? cheminDe(arbre, "subjects", subjectId) : null;
  const matiere = chemin?.matiere;
  const chapitres = matiere?.chapters ?? [];
  const ordre = useOrdre(
    chapitres.map((c) => c.id),
    (ids) => {
      if (arbre) montrer(avecOrdreDesGroupes(arbre, subjectId, ids));
      void ecrireEtRelire(() => api.reorderChapters(subjectId, ids), rafraichir, "ordre");
    },
  );
  const semestreId = chemin?.semestre?.id;
  useEffect(() => {
    if (semestreId) retenirSemestre(semestreId);
  }, [semestreId]);

  if (!chemin?.semestre || !matiere) {
    return frais ? <Disparu texte={traduire("Cette matière n'existe plus.")} /> : null;
  }
  const { annee, semestre } = chemin;
  const couleur = couleurAffichee(matiere.color, chemin.indiceMatiere ?? 0);

  const renommer = (chapitre: ChapitreArbre, nom: string) => {
    if (arbre) montrer(avecNom(arbre, "chapters", chapitre.id, nom));
    void ecrireEtRelire(() => api.renameChapter(chapitre.id, nom), rafraichir, "renommage");
  };
  const ranger = (documentId: string, chapterId: string) => {
    if (documents) {
      cacheRequetes.ecrire(cleDocs, apresLeDepot(documents, { genre: "ranger", documentId, chapterId }));
    }
    void ecrireEtRelire(() => api.updateDocument(documentId, { chapterId }), relireDocuments, "rangement");
  };
  const renommerDocument = (documentId: string, titre: string) => {
    void ecrireEtRelire(() => api.updateDocument(documentId, { title: titre }), relireDocuments, "renommage");
  };
  const confirmerSuppressionDocument = () => {
    if (!docASupprimer) return;
    const id = docASupprimer.id;
    setDocASupprimer(null);
    void ecrireEtRelire(() => api.deleteDocument(id), relireDocuments, "suppression du document");
  };
  const choisirVueDocs = (suivante: VueDocs) => {
    setVueDocs(suivante);
    ecrireReglage(CLE_VUE_DOCS, suivante);
  };

  return (
    <div className="ecran-cours">
      <VoletSemestre annee={annee} semestre={semestre} matiereOuverte={matiere.id} />
      <header className="entete">
        <Fil
          etapes={[
            { libelle: annee.label, vers: versAnnee(annee.id) },
            { libelle: semestre.label, vers: versSemestre(semestre.id) },
            { libelle: matiere.name, vers: versMatiere(matiere.id) },
          ]}
        />
        <div className="actions">
          <button
            type="button"
            className="principal"
            onClick={() =>
              creation.demanderNom("chapters", matiere.id, (nom) => api.createChapter(matiere.id, nom))
            }
          >
            <Plus size={15} aria-hidden="true" /> {traduire("Groupe")}
          </button>
        </div>
      </header>
      {chapitres.length === 0 && (
        <p className="vide">{traduire("Ajoute un groupe : les documents se rangent dedans.")}</p>
      )}
      <div className="grille">
        {chapitres.map((chapitre) => {
          const siens = documents?.parGroupe[chapitre.id] ?? [];
          return (
            <article
              key={chapitre.id}
              className="carte-groupe"
              aria-label={chapitre.name}
              style={{ borderTopColor: couleur }}
              {...ordre.cible(chapitre.id)}
              {...glisse.groupe(chapitre.id)}
              data-survolee={
                ordre.cible(chapitre.id)["data-survolee"] ?? glisse.groupe(chapitre.id)["data-survolee"]
              }
            >
              <div className="tete">
                <button {...ordre.poignee(chapitre.id, chapitre.name)}>⋮⋮</button>
                <h2>
                  <NomEnPlace nom={chapitre.name} onRenommer={(nom) => renommer(chapitre, nom)}>
                    <span>{chapitre.name}</span>
                  </NomEnPlace>
                </h2>
                <button
                  type="button"
                  className="icone danger"
                  aria-label={traduire("Supprimer « {nom} »", { nom: chapitre.name })}
                  title={traduire("Supprimer")}
                  onClick={() => suppression.demander("chapters", chapitre.id, chapitre.name)}
                >
                  <Trash2 size={15} aria-hidden="true" />
                </button>
              </div>
              {siens.length === 0 ? (
                <p className="discret vide-groupe">
                  {traduire(
                    "Rien encore ici. « Importer », dans le groupe, y met un PDF. Un poly d'un autre groupe s'y glisse aussi.",
                  )}
                </p>
              ) : (
                <ul className="documents">
                  {siens.map((document) => (
                    <li key={document.id} {...glisse.document(document.id, chapitre.id)}>
                      <button {...glisse.poignee(document.id, document.title)}>⋮⋮</button>
                      {document.kind === "image" ? (
                        <Image size={15} aria-hidden="true" />
                      ) : (
                        <FileText size={15} aria-hidden="true" />
                      )}
                      <TitreDefilant titre={document.title} />
                      <CerclesDePassages
                        documentId={document.id}
                        titre={document.title}
                        passages={document.passages}
                        onModifie={relireDocuments}
                      />
                      <button
                        type="button"
                        className="icone danger"
                        aria-label={traduire("Supprimer « {nom} »", { nom: document.title })}
                        title={traduire("Supprimer")}
                        onClick={() => setDocASupprimer(document)}
                      >
                        <Trash2 size={14} aria-hidden="true" />
                      </button>
                    </li>
                  ))}
                </ul>
              )}
              <div className="pied">
                <span className="discret">{nombreDeDocuments(siens.length)}</span>
                {pageDeGroupe && (
                  <Link className="lien-bouton" to={versGroupe(chapitre.id)}>
                    {traduire("Ouvrir")}
                  </Link>
                )}
              </div>
            </article>
          );
        })}
      </div>
      {documents && documents.nonClasses.length > 0 && (
        <section className="non-classes">
          <div className="tete">
            <h2>{traduire("Non classés · à ranger dans un groupe")}</h2>
            <span className="bascule" role="group">
              <button type="button" aria-pressed={vueDocs === "grid"} onClick={() => choisirVueDocs("grid")}>
                {traduire("Aperçus")}
              </button>
              <button type="button" aria-pressed={vueDocs === "list"} onClick={() => choisirVueDocs("list")}>
                {traduire("Liste")}
              </button>
            </span>
          </div>
          {chapitres.length > 0 && (
            <p className="discret">
              {traduire(
                "Glisse-les par leur poignée sur un encadré de groupe, ou passe par le « ⋯ » de la vignette.",
              )}
            </p>
          )}
          <ul className={vueDocs === "grid" ? "documents-libres grille-docs" : "documents-libres liste-docs"}>
            {documents.nonClasses.map((document) => (
              <li key={document.id} aria-label={document.title} {...glisse.document(document.id, null)}>
                <CarteDeDocument
                  document={document}
                  chapitres={chapitres}
                  poignee={glisse.poignee(document.id, document.title)}
                  onRenommer={(titre) => renommerDocument(document.id, titre)}
                  onRanger={(chapterId) => ranger(document.id, chapterId)}
                  onSupprimer={() => setDocASupprimer(document)}
                  onModifie={relireDocuments}
                />
              </li>
            ))}
          </ul>
        </section>
      )}
      {docASupprimer && (
        <ConfirmationDeSuppression
          titre={traduire("Supprimer « {nom} » ?", { nom: docASupprimer.title })}
          message={traduire(MESSAGE_SUPPRESSION_DOCUMENT)}
          onAnnuler={() => setDocASupprimer(null)}
          onConfirmer={confirmerSuppressionDocument}
        />
      )}
      {creation.dialogue}
      {suppression.dialogue}
    </div>
  );
}
