// The series editor: title, settings, its questions and the one being
// written, with the preview of how it will be asked. Texts are saved when
// their field is left; options at once.

import { useEffect, useState } from "react";
import { accorder, traduire } from "../../src/lib/i18n/traduire";
import { BAREME_CLASSIQUE, BAREME_EDN, estEdn, lireBareme, type Bareme } from "../bareme";
import type { Question, Serie } from "../lignes";
import {
  estPrete,
  formatDe,
  libelleDuFormat,
  normaliserOption,
  OPTIONS_MAX,
  type OptionQcm,
} from "../options";
import { texteQcmEnHtml } from "../affichage";
import {
  addQuestion,
  deleteQuestion,
  duplicateQuestion,
  duplicateSeries,
  reorderQuestions,
  updateQuestion,
  updateSeries,
} from "../magasin/series";
import { questionsFiltrees, type MatiereDeListe, type Segment } from "../listesDeSeries";

const LETTRES = "ABCDEFGHIJKLMNOPQRSTUVWXY";

export function EditeurDeSerie({
  serie,
  questions,
  matieres,
  onFermer,
  onComposer,
  onOuvrir,
}: {
  serie: Serie;
  questions: Question[];
  matieres: MatiereDeListe[];
  onFermer: () => void;
  onComposer: () => void;
  onOuvrir: (serieId: string) => void;
}) {
  const [courante, setCourante] = useState<string | null>(questions[0]?.id ?? null);
  const [reglages, setReglages] = useState(false);
  const [apercu, setApercu] = useState(true);
  const [filtre, setFiltre] = useState("");
  const [segment, setSegment] = useState<Segment>("toutes");
  const bareme = serie.bareme ?? { ...BAREME_CLASSIQUE };
  const edn = estEdn(bareme);
  const pretes = questions.filter(estPrete).length;

  // An empty series gets its first question at once.
  useEffect(() => {
    if (questions.length === 0) void addQuestion(serie.id).then((q) => setCourante(q.id));
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [serie.id]);
  useEffect(() => {
    if (courante === null || !questions.some((q) => q.id === courante)) setCourante(questions[0]?.id ?? null);
  }, [questions, courante]);

  const question = questions.find((q) => q.id === courante);
  const rang = question ? questions.indexOf(question) : -1;

  const deplacer = async (de: number, vers: number) => {
    const ids = questions.map((q) => q.id);
    const [a, b] = [ids[de], ids[vers]];
    if (a === undefined || b === undefined) return;
    ids[de] = b;
    ids[vers] = a;
    await reorderQuestions(ids);
  };

  return (
    <div className="qcm-editeur" role="region" aria-label={traduire("Édition de l'épreuve")}>
      <header className="qcm-editeur-tete">
        <button type="button" onClick={onFermer}>
          {traduire("Séries")}
        </button>
        <input
          key={serie.id + serie.titre}
          className="qcm-titre"
          aria-label={traduire("Titre de l'épreuve")}
          placeholder={traduire("Titre de l'épreuve")}
          defaultValue={serie.titre}
          onBlur={(e) => {
            if (e.target.value !== serie.titre) void updateSeries(serie.id, { titre: e.target.value });
          }}
          onKeyDown={(e) => {
            if (e.key === "Enter") e.currentTarget.blur();
          }}
        />
        <span>{accorder(pretes, "{n} prête", "{n} prêtes", { n: pretes })}</span>
        {questions.length > pretes && (
          <span>{traduire("{n} à finir", { n: questions.length - pretes })}</span>
        )}
        <label>
          <input type="checkbox" checked={reglages} onChange={(e) => setReglages(e.target.checked)} />
          {traduire("Réglages")}
        </label>
        <label>
          <input type="checkbox" checked={apercu} onChange={(e) => setApercu(e.target.checked)} />
          {traduire("Aperçu")}
        </label>
        <button
          type="button"
          onClick={() => void duplicateSeries(serie.id).then((copie) => copie && onOuvrir(copie.id))}
        >
          {traduire("Dupliquer cette série")}
        </button>
        <button
          type="button"
          className="principal"
          disabled={pretes === 0}
          title={
            pretes === 0
              ? traduire("Aucune question prête : il faut un énoncé, deux propositions et une bonne réponse")
              : undefined
          }
          onClick={onComposer}
        >
          {traduire("Composer")}
        </button>
        <button type="button" aria-label={traduire("Fermer")} onClick={onFermer}>
          ×
        </button>
      </header>

      {reglages && <Reglages serie={serie} bareme={bareme} matieres={matieres} />}

      <div className="qcm-editeur-corps">
        <nav className="qcm-questions" aria-label={traduire("Questions")}>
          {questions.length > 6 && (
            <div className="qcm-filtre">
              <input
                type="search"
                aria-label={traduire("Filtrer (énoncé, réponse)")}
                placeholder={traduire("Filtrer (énoncé, réponse)")}
                value={filtre}
                onChange={(e) => setFiltre(e.target.value)}
              />
              {(
                [
                  ["toutes", traduire("Toutes")],
                  ["pretes", traduire("Prêtes")],
                  ["a-finir", traduire("À finir")],
                ] as const
              ).map(([s, libelle]) => (
                <button key={s} type="button" aria-pressed={segment === s} onClick={() => setSegment(s)}>
                  {libelle}
                </button>
              ))}
            </div>
          )}
          <ol>
            {(questions.length > 6 ? questionsFiltrees(questions, filtre, segment) : questions).map((q) => (
              <li key={q.id}>
                <button
                  type="button"
                  aria-current={q.id === courante ? "true" : undefined}
                  onClick={() => setCourante(q.id)}
                >
                  <span>{questions.indexOf(q) + 1}</span>{" "}
                  <span>{q.enonce.trim() || traduire("Question vide")}</span>{" "}
                  {estPrete(q) ? (
                    <span aria-label={traduire("Prête")}>✓</span>
                  ) : (
                    <span title={traduire("Il manque un énoncé, deux propositions ou la bonne réponse")}>
                      {traduire("à finir")}
                    </span>
                  )}
                </button>
              </li>
            ))}
          </ol>
          <button type="button" onClick={() => void addQuestion(serie.id).then((q) => setCourante(q.id))}>
            {traduire("Question")}
          </button>
        </nav>

        {question && (
          <FormulaireDeQuestion
            key={question.id}
            question={question}
            rang={rang + 1}
            total={questions.length}
            edn={edn}
            apercu={apercu}
            onDupliquer={() => void duplicateQuestion(question.id).then((q) => q && setCourante(q.id))}
            onMonter={rang > 0 ? () => void deplacer(rang, rang - 1) : undefined}
            onDescendre={rang < questions.length - 1 ? () => void deplacer(rang, rang + 1) : undefined}
          />
        )}
      </div>
    </div>
  );
}

function Reglages({ serie, bareme, matieres }: { serie: Serie; bareme: Bareme; matieres: MatiereDeListe[] }) {
  const edn = estEdn(bareme);
  const changerBareme = (changement: Partial<Bareme>) =>
    void updateSeries(serie.id, { bareme: lireBareme({ ...bareme, ...changement }) });
  return (
    <section className="qcm-reglages" aria-label={traduire("Réglages")}>
      <label>
        {traduire("Matière")}
        <select
          value={serie.subjectId ?? ""}
          onChange={(e) =>
            void updateSeries(serie.id, { subjectId: e.target.value || null, chapterId: null })
          }
        >
          <option value="">{traduire("— Matière —")}</option>
          {matieres.map((m) => (
            <option key={m.id} value={m.id}>
              {m.nom}
            </option>
          ))}
        </select>
      </label>
      <label>
        {traduire("Correction")}
        <select
          value={serie.feedback}
          onChange={(e) =>
            void updateSeries(serie.id, { feedback: e.target.value === "immediate" ? "immediate" : "end" })
          }
        >
          <option value="end">{traduire("À la fin, comme une épreuve")}</option>
          <option value="immediate">{traduire("Après chaque question")}</option>
        </select>
      </label>
      <label>
        {traduire("Minuteur")}
        <input
          type="number"
          min={0}
          max={300}
          step={1}
          placeholder={traduire("Aucun")}
          defaultValue={serie.timerSec > 0 ? Math.round(serie.timerSec / 60) : ""}
          onBlur={(e) => {
            const minutes = Math.min(300, Math.max(0, Math.round(Number(e.target.value) || 0)));
            void updateSeries(serie.id, { timerSec: minutes * 60 });
          }}
        />
      </label>
      <label>
        {traduire("Notation")}
        <select
          value={edn ? "edn" : "classique"}
          onChange={(e) =>
            void updateSeries(serie.id, {
              bareme: { ...(e.target.value === "edn" ? BAREME_EDN : BAREME_CLASSIQUE) },
            })
          }
        >
          <option value="classique">{traduire("Classique, points réglables")}</option>
          <option value="edn">{traduire("EDN, pour la médecine")}</option>
        </select>
      </label>
      {edn ? (
        <div className="qcm-regles-edn">
          <p>{traduire("Règles des EDN de médecine : 1 point par question, jamais de points négatifs")}</p>
          <dl>
            <dt>{traduire("QRU")}</dt>
            <dd>{traduire("Tout ou rien.")}</dd>
            <dt>{traduire("QRM")}</dt>
            <dd>{traduire("1 point sans discordance, 0,5 pour une, 0,2 pour deux, 0 au-delà.")}</dd>
            <dt>{traduire("QRP")}</dt>
            <dd>{traduire("Bonnes réponses cochées sur réponses attendues.")}</dd>
            <dt>{traduire("Annulation")}</dt>
            <dd>{traduire("Une proposition indispensable oubliée ou inacceptable cochée donne 0.")}</dd>
          </dl>
        </div>
      ) : (
        <div className="qcm-bareme">
          {(
            [
              ["correct", traduire("Bonne réponse")],
              ["wrong", traduire("Mauvaise réponse")],
              ["blank", traduire("Sans réponse")],
            ] as const
          ).map(([cle, libelle]) => (
            <label key={cle}>
              {libelle}
              <input
                type="number"
                step={0.25}
                defaultValue={bareme[cle]}
                onBlur={(e) => changerBareme({ [cle]: Number(e.target.value) })}
              />
            </label>
          ))}
          <label>
            {traduire("QRM")}
            <select
              value={bareme.qrm}
              onChange={(e) =>
                changerBareme({ qrm: e.target.value === "allOrNothing" ? "allOrNothing" : "partial" })
              }
            >
              <option value="partial">{traduire("Note partielle")}</option>
              <option value="allOrNothing">{traduire("Tout ou rien")}</option>
            </select>
          </label>
        </div>
      )}
    </section>
  );
}

// A new question starts with four empty options; blank ones are kept while
// it is being written (the store reads them away).
function optionsDeDepart(question: Question): OptionQcm[] {
  const options = question.options.map((o) => ({ ...o }));
  while (options.length < (question.options.length === 0 ? 4 : 2)) options.push({ text: "", correct: false });
  return options;
}

function FormulaireDeQuestion({
  question,
  rang,
  total,
  edn,
  apercu,
  onDupliquer,
  onMonter,
  onDescendre,
}: {
  question: Question;
  rang: number;
  total: number;
  edn: boolean;
  apercu: boolean;
  onDupliquer: () => void;
  onMonter: (() => void) | undefined;
  onDescendre: (() => void) | undefined;
}) {
  const [options, setOptions] = useState<OptionQcm[]>(() => optionsDeDepart(question));
  const [enonce, setEnonce] = useState(question.enonce);
  const [explication, setExplication] = useState(question.explication);
  const [confirmer, setConfirmer] = useState(false);
  const remplies = options.filter((o) => o.text.trim() !== "");
  const format = formatDe(remplies, question.qrp);
  const justes = options.filter((o) => o.correct).length;

  const ecrire = (suivantes: OptionQcm[]) => {
    const coherentes = suivantes.map((o) => normaliserOption(o));
    setOptions(coherentes);
    void updateQuestion(question.id, {
      options: coherentes,
      ...(coherentes.filter((o) => o.correct).length > 1 ? {} : { qrp: false }),
    });
  };
  const changer = (i: number, changement: Partial<OptionQcm>) =>
    ecrire(options.map((o, j) => (j === i ? { ...o, ...changement } : o)));

  return (
    <section
      className="qcm-question-editee"
      aria-label={traduire("Question {rang} / {total}", { rang, total })}
    >
      <header>
        <h2>{traduire("Question {rang} / {total}", { rang, total })}</h2>
        <span className="qcm-format">{libelleDuFormat(format, edn)}</span>
        {justes > 1 && (
          <label
            title={traduire(
              "Le nombre de réponses attendues est annoncé à l'élève, qui ne peut pas en cocher davantage",
            )}
          >
            <input
              type="checkbox"
              checked={question.qrp}
              onChange={(e) => void updateQuestion(question.id, { qrp: e.target.checked })}
            />
            {traduire("Annoncer le nombre de réponses")}
          </label>
        )}
        <button type="button" onClick={onDupliquer}>
          {traduire("Dupliquer la question")}
        </button>
        <button type="button" disabled={!onMonter} onClick={onMonter}>
          {traduire("Monter")}
        </button>
        <button type="button" disabled={!onDescendre} onClick={onDescendre}>
          {traduire("Descendre")}
        </button>
        <button type="button" onClick={() => setConfirmer(true)}>
          {traduire("Supprimer la question")}
        </button>
      </header>
      {confirmer && (
        <div role="alertdialog" aria-label={traduire("Supprimer cette question ?")} className="qcm-dialogue">
          <h3>{traduire("Supprimer cette question ?")}</h3>
          <p>{traduire("Elle sera retirée de la série. Action irréversible.")}</p>
          <button type="button" onClick={() => setConfirmer(false)}>
            {traduire("Annuler")}
          </button>
          <button type="button" className="danger" onClick={() => void deleteQuestion(question.id)}>
            {traduire("Supprimer")}
          </button>
        </div>
      )}
      <label className="qcm-champ">
        {traduire("Énoncé")}
        <textarea
          value={enonce}
          placeholder={traduire("Parmi les propositions suivantes, laquelle…")}
          onChange={(e) => setEnonce(e.target.value)}
          onBlur={() => enonce !== question.enonce && void updateQuestion(question.id, { enonce })}
        />
      </label>
      <fieldset className="qcm-propositions">
        <legend>{traduire("Propositions")}</legend>
        <p>{traduire("Coche les bonnes réponses. Plusieurs bonnes réponses font une QRM.")}</p>
        {options.map((o, i) => {
          const lettre = LETTRES[i] ?? "?";
          return (
            <div key={i} className={o.correct ? "qcm-option juste" : "qcm-option"}>
              <button
                type="button"
                aria-pressed={o.correct}
                aria-label={traduire("Bonne réponse {lettre}", { lettre })}
                onClick={() => changer(i, { correct: !o.correct })}
              >
                {lettre}
              </button>
              <input
                aria-label={traduire("Proposition {lettre}", { lettre })}
                placeholder={traduire("Proposition {lettre}", { lettre })}
                value={o.text}
                onChange={(e) =>
                  setOptions(options.map((x, j) => (j === i ? { ...x, text: e.target.value } : x)))
                }
                onBlur={() => ecrire(options)}
              />
              {edn && format !== "qcu" && (
                <button
                  type="button"
                  aria-pressed={o.statut !== undefined}
                  title={
                    o.correct
                      ? traduire("Indispensable : non cochée, elle annule la question")
                      : traduire("Inacceptable : cochée, elle annule la question")
                  }
                  onClick={() =>
                    changer(i, {
                      statut: o.statut ? undefined : o.correct ? "indispensable" : "inacceptable",
                    })
                  }
                >
                  {o.correct ? traduire("Indispensable") : traduire("Inacceptable")}
                </button>
              )}
              <button
                type="button"
                disabled={options.length <= 2}
                aria-label={traduire("Retirer la proposition {lettre}", { lettre })}
                onClick={() => ecrire(options.filter((_, j) => j !== i))}
              >
                ×
              </button>
            </div>
          );
        })}
        {options.length < OPTIONS_MAX && (
          <button type="button" onClick={() => setOptions([...options, { text: "", correct: false }])}>
            {traduire("Proposition")}
          </button>
        )}
      </fieldset>
      <label className="qcm-champ">
        {traduire("Explication, lue à la correction")}
        <textarea
          value={explication}
          placeholder={traduire("Pourquoi c'est celle-là, et le piège des autres…")}
          onChange={(e) => setExplication(e.target.value)}
          onBlur={() =>
            explication !== question.explication && void updateQuestion(question.id, { explication })
          }
        />
      </label>
      {apercu && (
        <section className="qcm-apercu" aria-label={traduire("Tel que ce sera posé")}>
          <h3>{traduire("Tel que ce sera posé")}</h3>
          <p>
            {libelleDuFormat(format, edn)}
            {format === "qrp" && <> · {traduire("{n} réponses attendues", { n: justes })}</>}
          </p>
          <div dangerouslySetInnerHTML={{ __html: texteQcmEnHtml(enonce) }} />
          <ol type="A">
            {remplies.map((o, i) => (
              <li key={i} className={o.correct ? "juste" : undefined}>
                <span dangerouslySetInnerHTML={{ __html: texteQcmEnHtml(o.text) }} />
                {o.statut === "indispensable" && <em> {traduire("Indispensable")}</em>}
                {o.statut === "inacceptable" && <em> {traduire("Inacceptable")}</em>}
              </li>
            ))}
          </ol>
          {remplies.length < 2 && <p role="note">{traduire("Il faut au moins deux propositions.")}</p>}
          {!remplies.some((o) => o.correct) && <p role="note">{traduire("Aucune bonne réponse cochée.")}</p>}
          {explication.trim() !== "" && (
            <>
              <h4>{traduire("À la correction")}</h4>
              <div dangerouslySetInnerHTML={{ __html: texteQcmEnHtml(explication) }} />
            </>
          )}
        </section>
      )}
    </section>
  );
}
