// The corrected copy: the summary of the sitting, one cell per question,
// and each question with its verdict, its points, the EDN reason and its
// options marked. The actions (replay, back) are the caller's.

import { useMemo, useState, type ReactNode } from "react";
import { accorder, traduire } from "../../src/lib/i18n/traduire";
import { texteQcmEnHtml } from "../affichage";
import { useImagesDuTexte } from "./useImagesDuTexte";
import {
  bilanDeLaCopie,
  explicationEdn,
  libelleDesPoints,
  libelleDuVerdict,
  questionsAtteintes,
  verdictDe,
  type QuestionCorrigee,
} from "../copie";
import { libelleDuFormat, type OptionQcm } from "../options";
import { lettre, minutesSecondes } from "./VueSeance";

interface Proprietes {
  questions: readonly QuestionCorrigee[];
  edn: boolean;
  maximum: number;
  dureeMs: number;
  mention: string;
  actions?: ReactNode;
}

function marque(option: OptionQcm, cochee: boolean): string {
  if (option.correct) return cochee ? "juste-cochee" : "oubliee";
  return cochee ? "fausse-cochee" : "neutre";
}

function Question({ q, rang, edn }: { q: QuestionCorrigee; rang: number; edn: boolean }) {
  const verdict = verdictDe(q.reponse, edn);
  const enonce = useImagesDuTexte(useMemo(() => texteQcmEnHtml(q.enonce), [q.enonce]));
  const explication = useMemo(() => texteQcmEnHtml(q.explication), [q.explication]);
  const cochees = q.reponse?.cochees ?? [];
  const raison = edn && q.reponse ? explicationEdn(q.format, q.options, cochees) : null;
  return (
    <article className="qcm-copie-question" id={`qcm-q${rang}`} data-verdict={verdict}>
      <header>
        <span className="qcm-rang">Q{rang}</span>
        <span className="qcm-verdict">{libelleDuVerdict(verdict)}</span>
        <span className="qcm-format">{libelleDuFormat(q.format, edn)}</span>
        {q.reponse && <span className="qcm-points">{libelleDesPoints(q.reponse.delta)}</span>}
      </header>
      <div className="qcm-enonce" dangerouslySetInnerHTML={{ __html: enonce }} />
      {raison && <p className="qcm-raison">{raison}</p>}
      <ol className="qcm-options">
        {q.options.map((option, i) => {
          const m = marque(option, cochees.includes(i));
          return (
            <li key={i} data-marque={m}>
              <span className="qcm-lettre">{lettre(i)}</span>
              <span dangerouslySetInnerHTML={{ __html: texteQcmEnHtml(option.text) }} />
              {m === "oubliee" && <span className="qcm-oubliee">{traduire("oubliée")}</span>}
              {edn && option.statut === "indispensable" && <span>{traduire("Indispensable")}</span>}
              {edn && option.statut === "inacceptable" && <span>{traduire("Inacceptable")}</span>}
            </li>
          );
        })}
      </ol>
      {q.explication.trim() !== "" && (
        <section className="qcm-explication">
          <h4>{traduire("Explication")}</h4>
          <div dangerouslySetInnerHTML={{ __html: explication }} />
        </section>
      )}
    </article>
  );
}

export function VueCopie({ questions, edn, maximum, dureeMs, mention, actions }: Proprietes) {
  const [filtre, setFiltre] = useState<"toutes" | "a-reprendre">("toutes");
  const reponses = questions.flatMap((q) => (q.reponse ? [q.reponse] : []));
  const bilan = bilanDeLaCopie(reponses, maximum, edn);
  const aReprendre = (q: QuestionCorrigee) => !!q.reponse && !q.reponse.correct;
  const montrees = questions
    .map((q, i) => ({ q, rang: i + 1 }))
    .filter(({ q }) => filtre === "toutes" || aReprendre(q));
  return (
    <div className="qcm-copie">
      <section className="qcm-bilan">
        <p className="qcm-score">
          <strong>{bilan.score.toFixed(2)}</strong> {traduire("/ {max} pts", { max: maximum })}
        </p>
        <meter className="qcm-jauge" min={0} max={100} value={bilan.reussite} />
        {reponses.length < questions.length && (
          <p className="qcm-atteintes">{questionsAtteintes(reponses.length, questions.length)}</p>
        )}
        <dl className="qcm-comptes">
          <dt>{traduire("Justes")}</dt>
          <dd>{bilan.justes}</dd>
          {edn && (
            <>
              <dt>{traduire("Partielles")}</dt>
              <dd>{bilan.partielles}</dd>
            </>
          )}
          <dt>{traduire("Fausses")}</dt>
          <dd>{bilan.fausses}</dd>
          <dt>{traduire("Passées")}</dt>
          <dd>{bilan.passees}</dd>
          <dt>{traduire("Réussite")}</dt>
          <dd>{traduire("{pct} %", { pct: bilan.reussite })}</dd>
          {bilan.surVingt !== null && (
            <>
              <dt>{traduire("Sur 20")}</dt>
              <dd>{bilan.surVingt.toFixed(2)}</dd>
            </>
          )}
          <dt>{traduire("Durée")}</dt>
          <dd>{minutesSecondes(dureeMs / 1000)}</dd>
        </dl>
        <p className="qcm-mention">{mention}</p>
        {actions}
        <div className="qcm-cellules">
          {questions.map((q, i) => {
            const verdict = verdictDe(q.reponse, edn);
            return (
              <a
                key={i}
                href={`#qcm-q${i + 1}`}
                className={`qcm-cellule qcm-cellule-${verdict}`}
                title={libelleDuVerdict(verdict)}
              >
                {i + 1}
              </a>
            );
          })}
        </div>
      </section>
      <nav className="qcm-filtres">
        <button type="button" aria-pressed={filtre === "toutes"} onClick={() => setFiltre("toutes")}>
          {traduire("Toutes")}
        </button>
        <button
          type="button"
          aria-pressed={filtre === "a-reprendre"}
          disabled={!questions.some(aReprendre)}
          onClick={() => setFiltre("a-reprendre")}
        >
          {traduire("À reprendre")}
        </button>
      </nav>
      {montrees.map(({ q, rang }) => (
        <Question key={rang} q={q} rang={rang} edn={edn} />
      ))}
    </div>
  );
}

export const libelleRefaire = (n: number): string =>
  accorder(n, "Refaire mes {n} ratée", "Refaire mes {n} ratées");
