// Above every library screen: what the course folder holds that the library
// does not know yet, or that was edited outside, with the dialog that takes
// it in. Looked at when a library screen first shows and each time the
// window comes back to the front.

import { useCallback, useEffect, useState } from "react";
import { useNavigate } from "react-router";
import { FolderSearch } from "lucide-react";
import {
  faireLeConstat,
  importerLesFichiers,
  type BilanDAdoption,
  type ConstatDuDossier,
} from "../../library/documents/constatDuDossier";
import { reindexChangedFile } from "../../library/documents";
import { cacheRequetes } from "../../shell/cacheRequetes";
import { useEcranPresent } from "../../shell/ecransPresents";
import { accorder, traduire } from "../../src/lib/i18n/traduire";
import { Voile } from "./Dialogues";
import { versGroupe, versMatiere } from "./Fil";

const DOSSIER = "Cours/";

let dernierConstat: ConstatDuDossier | null = null;

function useConstat() {
  const [constat, setConstat] = useState<ConstatDuDossier | null>(dernierConstat);
  const [plusTard, setPlusTard] = useState(false);
  const refaire = useCallback(() => {
    faireLeConstat()
      .then((c) => {
        dernierConstat = c;
        setConstat(c);
      })
      .catch((raison: unknown) => console.warn("[docs] constat du dossier impossible", raison));
  }, []);
  useEffect(() => {
    refaire();
    const auPremierPlan = () => {
      setPlusTard(false);
      refaire();
    };
    window.addEventListener("focus", auPremierPlan);
    return () => window.removeEventListener("focus", auPremierPlan);
  }, [refaire]);
  return { constat, refaire, plusTard, setPlusTard };
}

const taille = (octets: number | null) =>
  octets === null
    ? "?"
    : octets < 1024 * 1024
      ? `${Math.max(1, Math.round(octets / 1024))} Ko`
      : `${(octets / 1024 / 1024).toFixed(1)} Mo`;

function texteDuDoublon(genre: string, chemin: string): string {
  if (genre === "connu") return traduire("déjà : {chemin}", { chemin });
  if (genre === "copie") return traduire("copie de : {chemin}", { chemin });
  return traduire("égaré : {chemin}", { chemin });
}

function DialogueFichiersDuDossier({
  constat,
  onFermer,
  onFait,
}: {
  constat: ConstatDuDossier;
  onFermer: () => void;
  onFait: () => void;
}) {
  const navigate = useNavigate();
  const pageDeGroupe = useEcranPresent("LibraryGroupe");
  const [choisis, setChoisis] = useState(() => new Set(constat.nouveaux.map((f) => f.rel)));
  const [enCours, setEnCours] = useState(false);
  const [bilan, setBilan] = useState<BilanDAdoption | null>(null);
  const [reindexes, setReindexes] = useState(false);
  const vide =
    constat.nouveaux.length === 0 && constat.doublons.length === 0 && constat.modifies.length === 0;

  const importer = async () => {
    setEnCours(true);
    try {
      setBilan(await importerLesFichiers(choisis));
    } finally {
      setEnCours(false);
      cacheRequetes.toutPerimer();
      onFait();
    }
  };
  const reindexer = async () => {
    setEnCours(true);
    try {
      for (const fichier of constat.modifies) await reindexChangedFile(fichier);
      setReindexes(true);
    } finally {
      setEnCours(false);
      cacheRequetes.toutPerimer();
      onFait();
    }
  };
  const pageDesAjouts = bilan
    ? bilan.groupeCommun && pageDeGroupe
      ? versGroupe(bilan.groupeCommun)
      : bilan.matiereCommune
        ? versMatiere(bilan.matiereCommune)
        : null
    : null;

  return (
    <Voile titre={traduire("Fichiers du dossier")} onFermer={onFermer}>
      <h3>{traduire("Fichiers du dossier")}</h3>
      {bilan ? (
        <div className="bilan-dossier" role="status">
          {bilan.ajoutes.length > 0 && (
            <p>{accorder(bilan.ajoutes.length, "{n} document ajouté", "{n} documents ajoutés")}</p>
          )}
          {bilan.suivis > 0 && (
            <p>
              {accorder(
                bilan.suivis,
                "{n} fichier retrouvé après un déplacement dans le dossier, et remis en place",
                "{n} fichiers retrouvés après un déplacement dans le dossier, et remis en place",
              )}
            </p>
          )}
          {bilan.ajoutes.length === 0 && bilan.suivis === 0 && (
            <p>{traduire("Le dossier est d'accord avec l'app.")}</p>
          )}
          {bilan.echecs.map((e) => (
            <p key={e.nom} className="erreur">
              {e.raison}
            </p>
          ))}
          <div className="boutons">
            {pageDesAjouts && (
              <button
                type="button"
                onClick={() => {
                  onFermer();
                  void navigate(pageDesAjouts);
                }}
              >
                {traduire("Voir les documents")}
              </button>
            )}
            <button type="button" className="principal" autoFocus onClick={onFermer}>
              {traduire("Fermer")}
            </button>
          </div>
        </div>
      ) : vide ? (
        <>
          <p>
            {traduire(
              "Rien de nouveau ni de modifié dans {dossier}. Tout ce qui est sur le disque est dans l'app, et à jour.",
              { dossier: DOSSIER },
            )}
          </p>
          <div className="boutons">
            <button type="button" className="principal" autoFocus onClick={onFermer}>
              {traduire("Fermer")}
            </button>
          </div>
        </>
      ) : (
        <>
          {constat.doublons.length > 0 && (
            <ul className="fichiers-dossier discret" aria-label={traduire("Ignorés")}>
              {constat.doublons.map((f) => (
                <li key={f.rel}>
                  <span>{f.name}</span> <small>{texteDuDoublon(f.doublon!.genre, f.doublon!.chemin)}</small>
                </li>
              ))}
            </ul>
          )}
          {constat.modifies.length > 0 && !reindexes && (
            <>
              <ul className="fichiers-dossier">
                {constat.modifies.map((f) => (
                  <li key={f.docId}>
                    <span>{f.titre}</span>{" "}
                    <small>
                      {taille(f.ancienneTaille)} → {taille(f.nouvelleTaille)}
                    </small>
                  </li>
                ))}
              </ul>
              <div className="boutons">
                <button type="button" disabled={enCours} onClick={() => void reindexer()}>
                  {traduire("Réindexer ({n})", { n: constat.modifies.length })}
                </button>
              </div>
            </>
          )}
          {constat.nouveaux.length > 0 && (
            <>
              <ul className="fichiers-dossier">
                {constat.nouveaux.map((f) => (
                  <li key={f.rel}>
                    <label>
                      <input
                        type="checkbox"
                        checked={choisis.has(f.rel)}
                        onChange={(e) => {
                          const suivants = new Set(choisis);
                          if (e.target.checked) suivants.add(f.rel);
                          else suivants.delete(f.rel);
                          setChoisis(suivants);
                        }}
                      />
                      <span>{f.name}</span>
                    </label>{" "}
                    <small>
                      → {traduire(f.destination.plan.libelle)}
                      {f.destination.nouveau && <span className="nouveau"> {traduire("nouveau")}</span>}
                    </small>
                  </li>
                ))}
              </ul>
            </>
          )}
          <div className="boutons">
            <button type="button" onClick={onFermer}>
              {traduire("Fermer")}
            </button>
            {constat.nouveaux.length > 0 && (
              <button
                type="button"
                className="principal"
                disabled={enCours || choisis.size === 0}
                onClick={() => void importer()}
              >
                {traduire("Importer ({n})", { n: choisis.size })}
              </button>
            )}
          </div>
        </>
      )}
    </Voile>
  );
}

export function BanniereDuDossier() {
  const { constat, refaire, plusTard, setPlusTard } = useConstat();
  const [ouvert, setOuvert] = useState(false);
  if (!constat) return null;
  const nouveaux = constat.nouveaux.length;
  const modifies = constat.modifies.length;
  return (
    <>
      {(nouveaux > 0 || modifies > 0) && !plusTard && (
        <div className="banniere-dossier" role="status">
          <FolderSearch size={16} aria-hidden="true" />
          <span>
            {[
              nouveaux > 0
                ? accorder(
                    nouveaux,
                    "{n} fichier dans le dossier {dossier} n'est pas encore dans l'app",
                    "{n} fichiers dans le dossier {dossier} ne sont pas encore dans l'app",
                    { dossier: DOSSIER },
                  )
                : null,
              modifies > 0
                ? accorder(
                    modifies,
                    "{n} document a été réédité à l'extérieur",
                    "{n} documents ont été réédités à l'extérieur",
                  )
                : null,
            ]
              .filter((t) => t !== null)
              .join(" · ")}
          </span>
          <button type="button" className="principal" onClick={() => setOuvert(true)}>
            {traduire("Voir")}
          </button>
          <button type="button" onClick={() => setPlusTard(true)}>
            {traduire("Plus tard")}
          </button>
        </div>
      )}
      {ouvert && (
        <DialogueFichiersDuDossier constat={constat} onFermer={() => setOuvert(false)} onFait={refaire} />
      )}
    </>
  );
}
