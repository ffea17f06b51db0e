// "Réglages d'étude": the general settings or one deck's, saved as they change.

import { useEffect, useId, useRef, useState } from "react";
import type { StudySettings } from "../settings";
import { etalerLeRetard, reporterEcheances } from "../magasin/cartes";
import {
  adoptOwnStudySettings,
  dropOwnStudySettings,
  hasOwnStudySettings,
  restoreDefaultStudySettings,
  saveStudySettings,
  studySettingsFor,
} from "../magasin/reglages";
import { rhythmChangeMessage, sequenceForRetention } from "../../planning/rythmeCommun";
import { coursesFollowCards, rhythmState } from "../../planning/rythmeLocal";
import { traduire } from "../../src/lib/i18n/traduire";
import { ConfirmationRythme, RythmeCommun } from "./RythmeCommun";
import { chainePresentee, phraseDeCharge, phraseDeReport, plafondSaisi, seuilSaisi } from "../reglagesEtude";

interface Props {
  deck: { id: string; name: string } | null;
  onFermer: () => void;
}

export function DialogueReglages({ deck, onFermer }: Props) {
  const [propres, setPropres] = useState(() => (deck ? hasOwnStudySettings(deck.id) : true));
  const [r, setR] = useState<StudySettings>(() => studySettingsFor(deck?.id ?? null));
  const [jours, setJours] = useState(3);
  const [compteRendu, setCompteRendu] = useState<string | null>(null);
  // The slider's value when it was taken, and the change it would bring to the courses.
  const depart = useRef<number | null>(null);
  const [aConfirmer, setAConfirmer] = useState<{ avant: number; apres: number } | null>(null);
  const modifiable = deck === null || propres;
  const id = useId();

  useEffect(() => {
    // Handled here: the shell's own Escape (leaving the screen) must not follow.
    const echap = (e: KeyboardEvent) =>
      e.key === "Escape" && aConfirmer === null && (e.preventDefault(), onFermer());
    window.addEventListener("keydown", echap);
    return () => window.removeEventListener("keydown", echap);
  }, [onFermer, aConfirmer]);

  const relire = () => setR(studySettingsFor(deck?.id ?? null));
  const changer = (partiels: Partial<StudySettings>) => {
    setR({ ...r, ...partiels });
    void saveStudySettings(deck?.id ?? null, partiels).finally(relire);
  };

  // Releasing the general slider away from where it started offers to move the courses too.
  const lacherLeCurseur = () => {
    const avant = depart.current;
    depart.current = null;
    if (deck !== null || avant === null || Math.abs(r.exigence - avant) < 0.005) return;
    setAConfirmer({ avant, apres: r.exigence });
  };

  const chaine = chainePresentee(r.exigence);
  const charge = r.nouvellesParJour === null ? null : phraseDeCharge(r.nouvellesParJour, chaine.rappelsParAn);

  const plafond = (cle: "nouvellesParJour" | "revisionsParJour", nom: string) => (
    <div className="reglage">
      <span id={`${id}-${cle}`}>{nom}</span>
      <input
        type="number"
        min={0}
        max={9999}
        aria-labelledby={`${id}-${cle}`}
        disabled={!modifiable || r[cle] === null}
        value={r[cle] ?? ""}
        onChange={(e) => changer({ [cle]: plafondSaisi(e.target.value) })}
      />
      <label>
        <input
          type="checkbox"
          aria-labelledby={`${id}-${cle} ${id}-${cle}-sans`}
          disabled={!modifiable}
          checked={r[cle] === null}
          onChange={(e) => changer({ [cle]: e.target.checked ? null : 20 })}
        />
        <span id={`${id}-${cle}-sans`}>{traduire("sans plafond")}</span>
      </label>
    </div>
  );

  return (
    <div className="voile" onMouseDown={(e) => e.target === e.currentTarget && onFermer()}>
      <div className="boite-dialogue reglages" role="dialog" aria-label={traduire("Réglages d'étude")}>
        <h3>
          {traduire("Réglages d'étude")}{" "}
          <span className="discret">— {deck ? deck.name : traduire("général")}</span>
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
              {traduire("Ce deck a ses propres réglages")}
              <br />
              <small className="discret">
                {traduire(
                  propres
                    ? "Il ne suit plus le général."
                    : "Il suit les réglages généraux (affichés ci-dessous, en lecture seule).",
                )}
              </small>
            </span>
          </label>
        )}
        <h4>{traduire("La séance")}</h4>
        <label className="reglage">
          <input
            type="checkbox"
            disabled={!modifiable}
            checked={r.enterrerLesSoeurs}
            onChange={(e) => changer({ enterrerLesSoeurs: e.target.checked })}
          />
          {traduire("Une seule carte par notion et par jour")}
        </label>
        <label className="reglage">
          <span>{traduire("Ordre de passage")}</span>
          <select
            disabled={!modifiable}
            value={r.ordreSeance}
            onChange={(e) => changer({ ordreSeance: e.target.value as StudySettings["ordreSeance"] })}
          >
            <option value="melange">{traduire("Mélangées")}</option>
            <option value="redaction">{traduire("Dans l'ordre de rédaction")}</option>
          </select>
        </label>
        {plafond("nouvellesParJour", traduire("Nouvelles cartes par jour"))}
        {plafond("revisionsParJour", traduire("Révisions par jour"))}
        <h4>{traduire("Exigence de mémorisation")}</h4>
        <div className="reglage curseur">
          <small>{traduire("chaîne large")}</small>
          <input
            type="range"
            aria-label={traduire("Exigence de mémorisation")}
            min={70}
            max={97}
            step={1}
            disabled={!modifiable}
            value={Math.round(r.exigence * 100)}
            onPointerDown={() => (depart.current ??= r.exigence)}
            onKeyDown={() => (depart.current ??= r.exigence)}
            onPointerUp={lacherLeCurseur}
            onKeyUp={lacherLeCurseur}
            onChange={(e) => changer({ exigence: Number(e.target.value) / 100 })}
          />
          <small>{traduire("chaîne serrée")}</small>
          <strong>{traduire("{n} %", { n: Math.round(r.exigence * 100) })}</strong>
        </div>
        {deck && propres && (
          <p className="discret">
            {traduire(
              "Ce deck a son propre rythme : il ne suit ni le réglage général, ni tes cours en méthode des J.",
            )}
          </p>
        )}
        <ol className="chaine" aria-label={traduire("Chaîne de rappels")}>
          <li className="noeud">{traduire("découverte")}</li>
          {chaine.noeuds.map((n, i) => (
            <li key={i}>
              <span className="lien">{n.lien}</span>
              <span className="noeud">{n.etiquette}</span>
            </li>
          ))}
          {chaine.suivant && (
            <li>
              <span className="lien pointille">{chaine.suivant}</span>
              <span className="noeud">{traduire("ensuite")}</span>
            </li>
          )}
        </ol>
        <small className="discret">
          {traduire("Si tu la retrouves à chaque fois. Une carte ratée retombe bien plus près.")}
        </small>
        {charge && (
          <p>
            ≈ {charge.texte}{" "}
            {r.revisionsParJour !== null &&
              (charge.charge > r.revisionsParJour
                ? traduire("Au-dessus de ton plafond de {plafond} : le retard s'accumulerait.", {
                    plafond: r.revisionsParJour,
                  })
                : traduire("Ton plafond en autorise {plafond}.", { plafond: r.revisionsParJour }))}
            {r.revisionsParJour !== null && r.revisionsParJour > 0 && (
              <progress max={1} value={Math.min(1, charge.charge / r.revisionsParJour)} />
            )}
          </p>
        )}
        {deck === null && <RythmeCommun exigence={r.exigence} onChange={relire} />}
        <h4>{traduire("Les cartes maudites")}</h4>
        <label className="reglage">
          <span>{traduire("Oublis avant de la déclarer difficile")}</span>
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
          <span>{traduire("Ce qu'on en fait")}</span>
          <select
            disabled={!modifiable}
            value={r.actionMaudite}
            onChange={(e) => changer({ actionMaudite: e.target.value as StudySettings["actionMaudite"] })}
          >
            <option value="suspendre">{traduire("La mettre de côté")}</option>
            <option value="signaler">{traduire("La signaler seulement")}</option>
          </select>
        </label>
        <h4>
          {traduire("Rattraper un retard")} {traduire(deck ? "(ce deck)" : "(tous les decks)")}
        </h4>
        <small className="discret">
          {traduire(
            "Ces deux gestes ne touchent QUE la date : rien de ce qui a été appris n'est perdu, et les cartes jamais vues ne bougent pas.",
          )}
        </small>
        <div className="reglage">
          <input
            type="number"
            min={1}
            max={60}
            value={jours}
            aria-label={traduire("Jours")}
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
            {traduire("Tout reporter")}
          </button>
          <button
            type="button"
            onClick={() =>
              void etalerLeRetard({ deckId: deck?.id ?? null }, jours).then((n) =>
                setCompteRendu(phraseDeReport(n, jours, true)),
              )
            }
          >
            {traduire("Étaler le retard")}
          </button>
        </div>
        {compteRendu && <p>{compteRendu}</p>}
        <div className="pied">
          {deck === null && (
            <button type="button" onClick={() => void restoreDefaultStudySettings().finally(relire)}>
              {traduire("Revenir aux valeurs par défaut")}
            </button>
          )}
          <button type="button" onClick={onFermer}>
            {traduire("Fermer")}
          </button>
        </div>
      </div>
      {aConfirmer && (
        <ConfirmationRythme
          titre={traduire("Changer aussi le rythme de tes cours ?")}
          message={rhythmChangeMessage(
            { ...rhythmState(), exigence: aConfirmer.avant },
            { exigence: aConfirmer.apres, sequence: sequenceForRetention(aConfirmer.apres) },
          )}
          onConfirmer={() => {
            setAConfirmer(null);
            void coursesFollowCards(aConfirmer.apres).finally(relire);
          }}
          onAnnuler={() => {
            setAConfirmer(null);
            changer({ exigence: aConfirmer.avant });
          }}
        />
      )}
    </div>
  );
}
