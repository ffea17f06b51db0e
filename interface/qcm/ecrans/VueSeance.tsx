// The sitting on screen: the question, its options ticked with the mouse or
// the keyboard (letters or digits tick, Enter validates or goes on), the
// progress column and the timer. Every move is a function of the sitting's
// state; the screen only shows it and hands each new state on.

import { useEffect, useMemo, useRef, useState } from "react";
import { estEditable } from "../../shell/clavier";
import { accorder, traduire } from "../../src/lib/i18n/traduire";
import { texteQcmEnHtml } from "../affichage";
import { useImagesDuTexte, type ResolveurDImage } from "./useImagesDuTexte";
import { libelleDuFormat } from "../options";
import {
  cocher,
  estEdnDe,
  passer,
  questionCourante,
  suivante,
  tempsRestant,
  terminer,
  tic,
  valider,
  type EtatDeSeance,
} from "../seance";

const LETTRES = "ABCDEFGHIJKLMNOPQRSTUVWXY";

export const lettre = (i: number): string => LETTRES[i] ?? String(i + 1);

// Minutes and seconds.
export function minutesSecondes(secondes: number): string {
  const s = Math.max(0, Math.floor(secondes));
  return `${Math.floor(s / 60)}:${String(s % 60).padStart(2, "0")}`;
}

interface Proprietes {
  etat: EtatDeSeance;
  // Every new state, to keep and to show; the caller saves the copy once
  // the state has an end.
  onEtat: (etat: EtatDeSeance) => void;
  onQuitter: () => void;
  maintenant?: () => number;
  urlImage?: ResolveurDImage;
}

function Cellule({ etat, i }: { etat: EtatDeSeance; i: number }) {
  const reponse = etat.reponses[i];
  let genre = "a-venir";
  if (i === etat.index && !etat.correctionVisible) genre = "courante";
  else if (reponse && reponse.cochees.length === 0) genre = "passee";
  else if (reponse && etat.feedback === "immediate") genre = reponse.correct ? "juste" : "fausse";
  else if (reponse) genre = "faite";
  return <span className={`qcm-cellule qcm-cellule-${genre}`} data-genre={genre} />;
}

export function VueSeance({ etat, onEtat, onQuitter, maintenant = Date.now, urlImage }: Proprietes) {
  const question = questionCourante(etat);
  const [, setTop] = useState(0);
  const etatCourant = useRef(etat);
  etatCourant.current = etat;

  useEffect(() => {
    if (etat.timerSec <= 0 || etat.fin !== null) return;
    const minuterie = window.setInterval(() => {
      const suivant = tic(etatCourant.current, maintenant());
      if (suivant !== etatCourant.current) onEtat(suivant);
      else setTop((n) => n + 1);
    }, 1000);
    return () => window.clearInterval(minuterie);
  }, [etat.timerSec, etat.fin, onEtat, maintenant]);

  const enonce = useImagesDuTexte(
    useMemo(() => (question ? texteQcmEnHtml(question.enonce) : ""), [question]),
    urlImage,
  );
  const options = useMemo(() => question?.options.map((o) => texteQcmEnHtml(o.text)) ?? [], [question]);

  const agir = (coup: (e: EtatDeSeance, t: number) => EtatDeSeance) => {
    const suivant = coup(etatCourant.current, maintenant());
    if (suivant !== etatCourant.current) onEtat(suivant);
  };
  const cocherOption = (i: number) => agir((e) => cocher(e, i));
  const avancer = () => agir((e, t) => (e.correctionVisible ? suivante(e, t) : valider(e, t)));

  useEffect(() => {
    const touche = (evenement: KeyboardEvent) => {
      if (evenement.metaKey || evenement.ctrlKey || evenement.altKey || estEditable(evenement.target)) return;
      const q = questionCourante(etatCourant.current);
      if (!q) return;
      if (evenement.key === "Enter") {
        evenement.preventDefault();
        avancer();
        return;
      }
      const chiffre = /^[1-9]$/.test(evenement.key) ? Number(evenement.key) - 1 : -1;
      const parLettre = evenement.key.length === 1 ? LETTRES.indexOf(evenement.key.toUpperCase()) : -1;
      const i = chiffre >= 0 ? chiffre : parLettre;
      if (i >= 0 && i < q.options.length) {
        evenement.preventDefault();
        cocherOption(i);
      }
    };
    window.addEventListener("keydown", touche);
    return () => window.removeEventListener("keydown", touche);
  });

  if (!question) return null;
  const edn = estEdnDe(etat);
  const attendues = question.options.filter((o) => o.correct).length;
  const derniere = etat.index + 1 >= etat.questions.length;
  const restant = tempsRestant(etat, maintenant());
  const reponse = etat.correctionVisible ? etat.reponses[etat.index] : undefined;
  const cochees = reponse ? reponse.cochees : etat.cochees;

  return (
    <div className="qcm-seance">
      <main className="qcm-question">
        <header className="qcm-entete">
          <span className="qcm-rang">
            {traduire("Q {rang} / {total}", { rang: etat.index + 1, total: etat.questions.length })}
          </span>
          <span className="qcm-format">{libelleDuFormat(question.format, edn)}</span>
          {question.format === "qrp" && (
            <span className="qcm-attendues">{traduire("{n} réponses attendues", { n: attendues })}</span>
          )}
          <span className="qcm-cochees">{accorder(cochees.length, "{n} cochée", "{n} cochées")}</span>
          {edn && (
            <span
              className="qcm-badge-edn"
              title={traduire("QRU tout ou rien, QRM par discordances, QRP en x/n")}
            >
              {traduire("Notation EDN")}
            </span>
          )}
        </header>
        <div className="qcm-enonce" dangerouslySetInnerHTML={{ __html: enonce }} />
        <ol className="qcm-options">
          {question.options.map((option, i) => {
            const cochee = cochees.includes(i);
            const correction = reponse
              ? option.correct
                ? "juste"
                : cochee
                  ? "fausse"
                  : "neutre"
              : undefined;
            return (
              <li key={i}>
                <button
                  type="button"
                  className="qcm-option"
                  aria-pressed={cochee}
                  data-correction={correction}
                  disabled={etat.correctionVisible}
                  onClick={() => cocherOption(i)}
                >
                  <span className="qcm-lettre">{lettre(i)}</span>
                  <span dangerouslySetInnerHTML={{ __html: options[i] ?? "" }} />
                </button>
              </li>
            );
          })}
        </ol>
        <footer className="qcm-actions">
          {etat.correctionVisible ? (
            <button type="button" className="bouton-principal" onClick={avancer}>
              {derniere ? traduire("Voir les résultats") : traduire("Question suivante")}
            </button>
          ) : (
            <>
              <button
                type="button"
                className="bouton-principal"
                disabled={etat.cochees.length === 0}
                onClick={avancer}
              >
                {traduire("Valider")}
              </button>
              <button type="button" onClick={() => agir(passer)}>
                {traduire("Passer")}
              </button>
            </>
          )}
        </footer>
      </main>
      <aside className="qcm-cote">
        <div className="qcm-cellules">
          {etat.questions.map((_, i) => (
            <Cellule key={i} etat={etat} i={i} />
          ))}
        </div>
        <dl className="qcm-compteurs">
          <dt>{traduire("Traitées")}</dt>
          <dd>
            {etat.reponses.length} / {etat.questions.length}
          </dd>
          {restant !== null && (
            <>
              <dt>{traduire("Temps restant")}</dt>
              <dd className={restant <= 10 ? "qcm-urgent" : undefined}>{minutesSecondes(restant)}</dd>
            </>
          )}
        </dl>
        <button type="button" onClick={() => agir(terminer)}>
          {traduire("Terminer l'épreuve")}
        </button>
        <button type="button" onClick={onQuitter}>
          {traduire("Quitter")}
        </button>
      </aside>
    </div>
  );
}
