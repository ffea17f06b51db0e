// A saved copy ("/qcm/copie/:id"): the corrected copy as it was handed in,
// with today's explanations of the series when it still exists.

import { useEffect, useState } from "react";
import { Link, useNavigate, useParams } from "react-router";
import { ecouterChangement } from "../../store/localDB";
import { vivante } from "../../store/ecriture";
import { localeCourante } from "../../src/lib/i18n/langue";
import { traduire } from "../../src/lib/i18n/traduire";
import { copieRelue } from "../copieRelue";
import { lireQuestion, TABLE_QUESTIONS } from "../lignes";
import { getAttempt, listAnswers } from "../magasin/copies";
import { getSerie } from "../magasin/series";
import { poserLaFeuilleQcm } from "./feuille";
import { libelleRefaire, VueCopie } from "./VueCopie";

const HISTORIQUE = "/qcm?onglet=historique";

function lire(id: string) {
  const tentative = getAttempt(id);
  if (!tentative) return null;
  const questionDe = (q: string) => {
    const ligne = vivante(TABLE_QUESTIONS, q);
    return ligne ? lireQuestion(ligne) : undefined;
  };
  const reponses = listAnswers(id);
  return {
    tentative,
    reponses,
    copie: copieRelue(tentative, reponses, getSerie(tentative.serieId ?? ""), questionDe),
  };
}

export function EcranCopieQcm() {
  poserLaFeuilleQcm();
  const { id = "" } = useParams();
  const navigate = useNavigate();
  const [lue, setLue] = useState(() => lire(id));
  useEffect(() => {
    setLue(lire(id));
    return ecouterChangement(() => setLue(lire(id)));
  }, [id]);

  if (!lue)
    return (
      <div className="qcm-impossible">
        <h1>{traduire("Copie introuvable")}</h1>
        <p>{traduire("Elle a peut-être été supprimée.")}</p>
        <Link to={HISTORIQUE}>{traduire("Historique")}</Link>
      </div>
    );
  const { tentative, reponses, copie } = lue;
  if (reponses.length === 0)
    return (
      <div className="qcm-impossible">
        <h1>{tentative.titre}</h1>
        <p>
          {traduire(
            "Cette copie n'a gardé que son score ({justes}/{total}, {score} / {max} pts) : le détail des réponses n'a pas été enregistré.",
            {
              justes: tentative.justes,
              total: tentative.questions,
              score: tentative.score.toFixed(2),
              max: tentative.scoreMax,
            },
          )}
        </p>
        <Link to={HISTORIQUE}>{traduire("Historique")}</Link>
      </div>
    );
  const date = new Intl.DateTimeFormat(localeCourante(), {
    weekday: "long",
    day: "numeric",
    month: "long",
    year: "numeric",
  }).format(new Date(tentative.debutLe));
  return (
    <div className="qcm-page-copie">
      <Link to={HISTORIQUE}>{traduire("Historique")}</Link>
      <h1>{tentative.titre}</h1>
      <VueCopie
        questions={copie.questions}
        edn={copie.edn}
        maximum={tentative.scoreMax}
        dureeMs={tentative.dureeMs}
        mention={traduire("Copie rendue le {date}.", { date })}
        actions={
          <div className="qcm-actions">
            {copie.rejeu.questions.length > 0 && (
              <button
                type="button"
                onClick={() => navigate("/qcm/session", { state: { rejeu: copie.rejeu } })}
              >
                {libelleRefaire(copie.rejeu.questions.length)}
              </button>
            )}
            <button type="button" onClick={() => navigate(HISTORIQUE)}>
              {traduire("Retour à l'historique")}
            </button>
          </div>
        }
      />
    </div>
  );
}
