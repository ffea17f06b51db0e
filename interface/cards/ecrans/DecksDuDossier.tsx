// The banner of decks found in the vault's "Decks" folder, and the dialog
// that imports the ticked ones, each where its folder says or where the
// student chooses.

import { useCallback, useEffect, useState } from "react";
import { api } from "../../shell/api";
import type { AnneeArbre } from "../../library/arbreDesCours";
import {
  findDeckFilesToImport,
  importDeckCandidate,
  type CandidatDeck,
  type Destination,
} from "../magasin/decksDuDossier";
import { accorder, traduire, traduireAvecElements, traduireErreur } from "../../src/lib/i18n/traduire";
import { texteDErreur } from "../../hote/texteDErreur";
import { isDesktop } from "../../hote/commandesHote";

// The decks of the folder, scanned again when the window comes back.
export function useDecksDuDossier(): { candidats: CandidatDeck[]; relire: () => void } {
  const [candidats, setCandidats] = useState<CandidatDeck[]>([]);
  const relire = useCallback(() => {
    if (!isDesktop()) return;
    findDeckFilesToImport().then(setCandidats, (raison) => console.warn("[deckFiles]", raison));
  }, []);
  useEffect(() => {
    relire();
    window.addEventListener("focus", relire);
    return () => window.removeEventListener("focus", relire);
  }, [relire]);
  return { candidats, relire };
}

export function BandeauDecksDuDossier({
  candidats,
  onVoir,
  onPlusTard,
}: {
  candidats: readonly CandidatDeck[];
  onVoir: () => void;
  onPlusTard: () => void;
}) {
  if (candidats.length === 0) return null;
  return (
    <div className="bandeau-decks" role="status">
      <span>
        {accorder(
          candidats.length,
          "{n} deck dans le dossier {dossier} n'est pas encore dans l'app",
          "{n} decks dans le dossier {dossier} ne sont pas encore dans l'app",
          { dossier: "Decks/" },
        )}
      </span>
      <button type="button" className="principal" onClick={onVoir}>
        {traduire("Voir")}
      </button>
      <button type="button" onClick={onPlusTard}>
        {traduire("Plus tard")}
      </button>
    </div>
  );
}

interface Choix {
  cle: string;
  libelle: string;
  destination: Destination;
}

function choixDe(arbre: readonly AnneeArbre[]): Choix[] {
  const choix: Choix[] = [
    { cle: "sans", libelle: traduire("Sans matière"), destination: { subjectId: null, chapterId: null } },
  ];
  for (const annee of arbre)
    for (const semestre of annee.semesters)
      for (const matiere of semestre.subjects) {
        choix.push({
          cle: matiere.id,
          libelle: matiere.name,
          destination: { subjectId: matiere.id, chapterId: null },
        });
        for (const chapitre of matiere.chapters)
          choix.push({
            cle: `${matiere.id}/${chapitre.id}`,
            libelle: `${matiere.name} › ${chapitre.name}`,
            destination: { subjectId: matiere.id, chapterId: chapitre.id },
          });
      }
  return choix;
}

type Etape =
  | { k: "choix" }
  | { k: "import"; fait: number; total: number }
  | { k: "fini"; importes: number; erreurs: string[] };

export function DialogueDecksDuDossier({
  candidats,
  onFermer,
  onChangement,
}: {
  candidats: readonly CandidatDeck[];
  onFermer: () => void;
  onChangement: () => void;
}) {
  const [coches, setCoches] = useState<ReadonlySet<string>>(() => new Set(candidats.map((c) => c.rel)));
  const [places, setPlaces] = useState<Record<string, string>>({});
  const [choix, setChoix] = useState<Choix[]>([]);
  const [etape, setEtape] = useState<Etape>({ k: "choix" });
  useEffect(() => void api.tree().then((arbre) => setChoix(choixDe(arbre as AnneeArbre[]))), []);
  const occupe = etape.k === "import";
  useEffect(() => {
    const echap = (e: KeyboardEvent) => e.key === "Escape" && !occupe && (e.preventDefault(), onFermer());
    window.addEventListener("keydown", echap);
    return () => window.removeEventListener("keydown", echap);
  }, [occupe, onFermer]);

  const importer = async () => {
    const retenus = candidats.filter((c) => coches.has(c.rel));
    const erreurs: string[] = [];
    let importes = 0;
    for (const [i, c] of retenus.entries()) {
      setEtape({ k: "import", fait: i, total: retenus.length });
      const cle = places[c.rel] ?? "dossier";
      const destination =
        cle === "dossier" ? "dossier" : (choix.find((x) => x.cle === cle)?.destination ?? "dossier");
      try {
        await importDeckCandidate(c, destination);
        importes += 1;
      } catch (raison) {
        erreurs.push(`${c.nom} : ${traduireErreur(texteDErreur(raison))}`);
      }
    }
    setEtape({ k: "fini", importes, erreurs });
    onChangement();
  };

  return (
    <div className="voile" onMouseDown={(e) => e.target === e.currentTarget && !occupe && onFermer()}>
      <div
        className="boite-dialogue decks-du-dossier"
        role="dialog"
        aria-label={traduire("Decks du dossier")}
      >
        <h3>{traduire("Decks du dossier")}</h3>
        {etape.k === "choix" && (
          <>
            <p className="discret">
              {traduireAvecElements(
                "Chaque deck va dans la matière que désigne son dossier, comme un poly : les matières et groupes manquants seront créés (marqués {nouveau}). Change la destination d'un deck si elle ne te va pas.",
                { nouveau: <em>{traduire("nouveau")}</em> },
              )}
            </p>
            <ul className="candidats">
              {candidats.map((c) => (
                <li key={c.rel}>
                  <label>
                    <input
                      type="checkbox"
                      checked={coches.has(c.rel)}
                      onChange={(e) => {
                        const suivants = new Set(coches);
                        if (e.target.checked) suivants.add(c.rel);
                        else suivants.delete(c.rel);
                        setCoches(suivants);
                      }}
                    />{" "}
                    {c.nom}
                  </label>
                  <select
                    aria-label={traduire("Destination de {nom}", { nom: c.nom })}
                    value={places[c.rel] ?? "dossier"}
                    onChange={(e) => setPlaces({ ...places, [c.rel]: e.target.value })}
                  >
                    <option value="dossier">
                      {c.plan.matiere ? c.libelle : traduire(c.libelle)}
                      {c.nouveau ? ` (${traduire("nouveau")})` : ""}
                    </option>
                    {choix.map((x) => (
                      <option key={x.cle} value={x.cle}>
                        {x.libelle}
                      </option>
                    ))}
                  </select>
                  {c.echec && <small className="erreur">{traduireErreur(c.echec)}</small>}
                </li>
              ))}
            </ul>
            <div className="boutons">
              <button
                type="button"
                className="principal"
                disabled={coches.size === 0}
                onClick={() => void importer()}
              >
                {traduire("Importer ({n})", { n: coches.size })}
              </button>
              <button type="button" onClick={onFermer}>
                {traduire("Annuler")}
              </button>
            </div>
          </>
        )}
        {etape.k === "import" && (
          <>
            <p>{traduire("Import ({fait} / {total})…", { fait: etape.fait, total: etape.total })}</p>
            <progress max={Math.max(1, etape.total)} value={etape.fait} />
          </>
        )}
        {etape.k === "fini" && (
          <>
            <p>{accorder(etape.importes, "{n} deck importé", "{n} decks importés")}</p>
            {etape.erreurs.length > 0 && (
              <ul className="erreur">
                {etape.erreurs.map((e) => (
                  <li key={e}>{e}</li>
                ))}
              </ul>
            )}
            <div className="boutons">
              <button type="button" className="principal" onClick={onFermer}>
                {traduire("Terminé")}
              </button>
            </div>
          </>
        )}
      </div>
    </div>
  );
}
