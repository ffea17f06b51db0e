// "Import de deck": a picked deck file or sheet read, written, then
// reported (notes, cards, images, kept progress, skipped notes), with the
// place to file the new deck.

import { useEffect, useState } from "react";
import { api } from "../../shell/api";
import type { AnneeArbre } from "../../library/arbreDesCours";
import type { BilanDImport } from "../fichiers/deckLu";
import { readDeckFile } from "../magasin/importationDeDeck";
import { importParsedDeck } from "../magasin/importDeDeck";
import { resetDeckProgress } from "../magasin/remiseAZeroDuDeck";
import { NOM_DU_FICHIER_DE_DECK } from "../fichiers/formatDeck";
import { SUFFIXE_ARCHIVE_DE_DECK } from "../magasin/partageDeDeck";
import { accorder, traduire, traduireAvecElements, traduireErreur } from "../../src/lib/i18n/traduire";
import { texteDErreur } from "../../hote/texteDErreur";

type Etat =
  | { k: "lecture" }
  | { k: "ecriture"; fait: number; total: number }
  | { k: "fini"; bilan: BilanDImport }
  | { k: "echec"; message: string };

interface Place {
  cle: string;
  libelle: string;
  subjectId: string | null;
  chapterId: string | null;
}

function placesDe(arbre: readonly AnneeArbre[]): Place[] {
  const places: Place[] = [{ cle: "", libelle: traduire("Sans matière"), subjectId: null, chapterId: null }];
  for (const annee of arbre)
    for (const semestre of annee.semesters)
      for (const matiere of semestre.subjects) {
        places.push({ cle: matiere.id, libelle: matiere.name, subjectId: matiere.id, chapterId: null });
        for (const chapitre of matiere.chapters)
          places.push({
            cle: `${matiere.id}/${chapitre.id}`,
            libelle: `${matiere.name} › ${chapitre.name}`,
            subjectId: matiere.id,
            chapterId: chapitre.id,
          });
      }
  return places;
}

export function DialogueImportDeck({
  fichier,
  onFermer,
  onChangement,
}: {
  fichier: File;
  onFermer: () => void;
  onChangement: () => void;
}) {
  const [etat, setEtat] = useState<Etat>({ k: "lecture" });
  const [places, setPlaces] = useState<Place[]>([]);
  const [place, setPlace] = useState("");
  const [remis, setRemis] = useState(false);
  const occupe = etat.k === "lecture" || etat.k === "ecriture";

  useEffect(() => {
    let vivant = true;
    void (async () => {
      try {
        const lu = await readDeckFile(fichier);
        if (!vivant) return;
        setEtat({ k: "ecriture", fait: 0, total: lu.notes.length });
        const bilan = await importParsedDeck(
          lu,
          (fait, total) => vivant && setEtat({ k: "ecriture", fait, total }),
        );
        if (vivant) setEtat({ k: "fini", bilan });
        onChangement();
      } catch (raison) {
        if (vivant) setEtat({ k: "echec", message: texteDErreur(raison) });
      }
    })();
    void api.tree().then((arbre) => vivant && setPlaces(placesDe(arbre as AnneeArbre[])));
    return () => {
      vivant = false;
    };
    // One import per opened dialog.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [fichier]);

  useEffect(() => {
    const echap = (e: KeyboardEvent) => {
      if (e.key !== "Escape") return;
      e.preventDefault();
      if (!occupe) onFermer();
    };
    window.addEventListener("keydown", echap);
    return () => window.removeEventListener("keydown", echap);
  }, [occupe, onFermer]);

  const ranger = (cle: string) => {
    setPlace(cle);
    const choisie = places.find((p) => p.cle === cle);
    if (etat.k !== "fini" || !choisie) return;
    void api
      .updateDeck(etat.bilan.deckId, { subjectId: choisie.subjectId, chapterId: choisie.chapterId })
      .finally(onChangement);
  };

  const repartir = async () => {
    if (etat.k !== "fini") return;
    await resetDeckProgress(etat.bilan.deckId);
    setRemis(true);
    onChangement();
  };

  const bilan = etat.k === "fini" ? etat.bilan : null;
  return (
    <div className="voile" onMouseDown={(e) => e.target === e.currentTarget && !occupe && onFermer()}>
      <div className="boite-dialogue import-deck" role="dialog" aria-label={traduire("Import de deck")}>
        <h3>{traduire("Import de deck")}</h3>
        {etat.k === "lecture" && <p>{traduire("Lecture de {nom}…", { nom: fichier.name })}</p>}
        {etat.k === "ecriture" && (
          <>
            <p>
              {traduire("Écriture des cartes ({fait} / {total})…", { fait: etat.fait, total: etat.total })}
            </p>
            <progress max={Math.max(1, etat.total)} value={etat.fait} />
          </>
        )}
        {etat.k === "echec" && <p className="erreur">{traduireErreur(etat.message)}</p>}
        {bilan && (
          <>
            <p>
              <strong>{traduire("{nom} importé", { nom: bilan.deckName })}</strong>
            </p>
            <p>
              {accorder(bilan.notes, "{n} note", "{n} notes")}
              {" → "}
              {accorder(bilan.cards, "{n} carte", "{n} cartes")}
              {bilan.media > 0 && ` · ${accorder(bilan.media, "{n} média", "{n} médias")}`}
            </p>
            {bilan.cartesEtudiees > 0 && !remis && (
              <>
                <p>
                  {accorder(
                    bilan.cartesEtudiees,
                    "progression reprise : {n} carte déjà étudiée, {revisions}",
                    "progression reprise : {n} cartes déjà étudiées, {revisions}",
                    {
                      revisions: accorder(
                        bilan.revisions,
                        "{n} révision dans l'historique",
                        "{n} révisions dans l'historique",
                      ),
                    },
                  )}
                </p>
                <p className="discret">
                  {traduire(
                    "Ce fichier contenait des échéances. Si ce ne sont pas les tiennes (un deck reçu d'un camarade),",
                  )}{" "}
                  <button type="button" onClick={() => void repartir()}>
                    {traduire("repartir de zéro")}
                  </button>
                </p>
              </>
            )}
            <label>
              {traduire("Ranger dans")}{" "}
              <select value={place} onChange={(e) => ranger(e.target.value)}>
                {places.map((p) => (
                  <option key={p.cle} value={p.cle}>
                    {p.libelle}
                  </option>
                ))}
              </select>
            </label>
            {bilan.mediaManquants.length > 0 && (
              <div className="avertissement">
                <p>
                  {accorder(
                    bilan.mediaManquants.length,
                    "{n} image manque dans ce fichier.",
                    "{n} images manquent dans ce fichier.",
                  )}
                </p>
                <p className="discret">
                  {traduireAvecElements(
                    "Ce deck a été envoyé sans ses images (un {json} seul les laisse derrière lui). Demande à son auteur de le repartager depuis le menu « ⋯ » de sa vignette : il obtiendra un fichier {zip} qui les contient.",
                    {
                      json: <code>{NOM_DU_FICHIER_DE_DECK}</code>,
                      zip: <code>{SUFFIXE_ARCHIVE_DE_DECK}</code>,
                    },
                  )}
                </p>
              </div>
            )}
            {bilan.skipped.length > 0 && (
              <div>
                <p>{traduire("Notes écartées :")}</p>
                <ul>
                  {bilan.skipped.map((s) => (
                    <li key={s.reason}>
                      {s.count} × {traduireErreur(s.reason)}
                    </li>
                  ))}
                </ul>
              </div>
            )}
          </>
        )}
        {!occupe && (
          <div className="boutons">
            <button type="button" className="principal" onClick={onFermer}>
              {traduire(etat.k === "echec" ? "Fermer" : "Terminé")}
            </button>
          </div>
        )}
      </div>
    </div>
  );
}
