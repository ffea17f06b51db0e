// "Réglages d'étude": the general settings or one deck's, saved as they change.

import { useEffect, useState } from "react";
import type { StudySettings } from "../settings";
import { etalerLeRetard, reporterEcheances } from "../local/cartes";
import {
  adoptOwnStudySettings,
  dropOwnStudySettings,
  hasOwnStudySettings,
  restoreDefaultStudySettings,
  saveStudySettings,
  studySettingsFor,
} from "../local/reglages";
import { chainePresentee, phraseDeCharge, phraseDeReport, plafondSaisi, seuilSaisi } from "./reglagesEtude";

interface Props {
  deck: { id: string; name: string } | null;
  onFermer: () => void;
}

export function DialogueReglages({ deck, onFermer }: Props) {
  const [propres, setPropres] = useState(() => (deck ? hasOwnStudySettings(deck.id) : true));
  const [r, setR] = useState<StudySettings>(() => studySettingsFor(deck?.id ?? null));
  const [jours, setJours] = useState(3);
  const [compteRendu, setCompteRendu] = useState<string | null>(null);
  const modifiable = deck === null || propres;

  useEffect(() => {
    const echap = (e: KeyboardEvent) => e.key === "Escape" && onFermer();
    window.addEventListener("keydown", echap);
    return () => window.removeEventListener("keydown", echap);
  }, [onFermer]);

  const relire = () => setR(studySettingsFor(deck?.id ?? null));
  const changer = (partiels: Partial<StudySettings>) => {
    setR({ ...r, ...partiels });
    void saveStudySettings(deck?.id ?? null, partiels).finally(relire);
  };

  const chaine = chainePresentee(r.exigence);
  const charge = r.nouvellesParJour === null ? null : phraseDeCharge(r.nouvellesParJour, chaine.rappelsParAn);

  const plafond = (cle: "nouvellesParJour" | "revisionsParJour", nom: string) => (
    <label className="reglage">
      <span>{nom}</span>
      <input
        type="number"
        min={0}
        max={9999}
        aria-label={nom}
        disabled={!modifiable || r[cle] === null}
        value={r[cle] ?? ""}
        onChange={(e) => changer({ [cle]: plafondSaisi(e.target.value) })}
      />
      <label>
        <input
          type="checkbox"
          aria-label={`${nom} sans plafond`}
          disabled={!modifiable}
          checked={r[cle] === null}
          onChange={(e) => changer({ [cle]: e.target.checked ? null : 20 })}
        />
        sans plafond
      </label>
    </label>
  );

  return (
    <div className="voile" onMouseDown={(e) => e.target === e.currentTarget && onFermer()}>
      <div className="boite-dialogue reglages" role="dialog" aria-label="Réglages d'étude">
        <h3>
          Réglages d'étude <span className="discret">— {deck ? deck.name : "général"}</span>
        </h3>
        {deck && (
          <label className="reglage">
            <input
              type="checkbox"
              checked={propres}
              onChange={(e) => {
                const on = e.target.checked;
                setPropres(on);
                void (on ? adoptOwnStudySettings(deck.id) : dropOwnStudySettings(deck.id)).finally(relire);
              }}
            />
            <span>
              Ce deck a ses propres réglages
              <br />
              <small className="discret">
                {propres
                  ? "Il ne suit plus le général."
                  : "Il suit les réglages généraux (affichés ci-dessous, en lecture seule)."}
              </small>
            </span>
          </label>
        )}
        <h4>La séance</h4>
        <label className="reglage">
          <input
            type="checkbox"
            disabled={!modifiable}
            checked={r.enterrerLesSoeurs}
            onChange={(e) => changer({ enterrerLesSoeurs: e.target.checked })}
          />
          Une seule carte par notion et par jour
        </label>
        <label className="reglage">
          <span>Ordre de passage</span>
          <select
            disabled={!modifiable}
            value={r.ordreSeance}
            onChange={(e) => changer({ ordreSeance: e.target.value as StudySettings["ordreSeance"] })}
          >
            <option value="melange">Mélangées</option>
            <option value="redaction">Dans l'ordre de rédaction</option>
          </select>
        </label>
        {plafond("nouvellesParJour", "Nouvelles cartes par jour")}
        {plafond("revisionsParJour", "Révisions par jour")}
        <h4>Exigence de mémorisation</h4>
        <div className="reglage curseur">
          <small>chaîne large</small>
          <input
            type="range"
            aria-label="Exigence de mémorisation"
            min={70}
            max={97}
            step={1}
            disabled={!modifiable}
            value={Math.round(r.exigence * 100)}
            onChange={(e) => changer({ exigence: Number(e.target.value) / 100 })}
          />
          <small>chaîne serrée</small>
          <strong>{Math.round(r.exigence * 100)} %</strong>
        </div>
        {deck && propres && (
          <p className="discret">
            Ce deck a son propre rythme : il ne suit ni le réglage général, ni tes cours en méthode des J.
          </p>
        )}
        <ol className="chaine" aria-label="Chaîne de rappels">
          <li className="noeud">découverte</li>
          {chaine.noeuds.map((n, i) => (
            <li key={i}>
              <span className="lien">{n.lien}</span>
              <span className="noeud">{n.etiquette}</span>
            </li>
          ))}
          {chaine.suivant && (
            <li>
              <span className="lien pointille">{chaine.suivant}</span>
              <span className="noeud">ensuite</span>
            </li>
          )}
        </ol>
        <small className="discret">
          Si tu la retrouves à chaque fois. Une carte ratée retombe bien plus près.
        </small>
        {charge && (
          <p>
            ≈ {charge.texte}{" "}
            {r.revisionsParJour !== null &&
              (charge.charge > r.revisionsParJour
                ? `Au-dessus de ton plafond de ${r.revisionsParJour} : le retard s'accumulerait.`
                : `Ton plafond en autorise ${r.revisionsParJour}.`)}
            {r.revisionsParJour !== null && r.revisionsParJour > 0 && (
              <progress max={1} value={Math.min(1, charge.charge / r.revisionsParJour)} />
            )}
          </p>
        )}
        <h4>Les cartes maudites</h4>
        <label className="reglage">
          <span>Oublis avant de la déclarer difficile</span>
          <input
            type="number"
            min={2}
            max={30}
            disabled={!modifiable}
            defaultValue={r.seuilMaudite}
            key={`${r.seuilMaudite}-${modifiable}`}
            onBlur={(e) => changer({ seuilMaudite: seuilSaisi(e.target.value) })}
          />
        </label>
        <label className="reglage">
          <span>Ce qu'on en fait</span>
          <select
            disabled={!modifiable}
            value={r.actionMaudite}
            onChange={(e) => changer({ actionMaudite: e.target.value as StudySettings["actionMaudite"] })}
          >
            <option value="suspendre">La mettre de côté</option>
            <option value="signaler">La signaler seulement</option>
          </select>
        </label>
        <h4>Rattraper un retard {deck ? "(ce deck)" : "(tous les decks)"}</h4>
        <small className="discret">
          Ces deux gestes ne touchent QUE la date : rien de ce qui a été appris n'est perdu, et les cartes
          jamais vues ne bougent pas.
        </small>
        <div className="reglage">
          <input
            type="number"
            min={1}
            max={60}
            value={jours}
            aria-label="Jours"
            onChange={(e) => setJours(Math.min(60, Math.max(1, Math.trunc(Number(e.target.value)) || 1)))}
          />
          <button
            type="button"
            onClick={() =>
              void reporterEcheances({ deckId: deck?.id ?? null }, jours).then((n) =>
                setCompteRendu(phraseDeReport(n, jours, false)),
              )
            }
          >
            Tout reporter
          </button>
          <button
            type="button"
            onClick={() =>
              void etalerLeRetard({ deckId: deck?.id ?? null }, jours).then((n) =>
                setCompteRendu(phraseDeReport(n, jours, true)),
              )
            }
          >
            Étaler le retard
          </button>
        </div>
        {compteRendu && <p>{compteRendu}</p>}
        <div className="pied">
          {deck === null && (
            <button type="button" onClick={() => void restoreDefaultStudySettings().finally(relire)}>
              Revenir aux valeurs par défaut
            </button>
          )}
          <button type="button" onClick={onFermer}>
            Fermer
          </button>
        </div>
      </div>
    </div>
  );
}
