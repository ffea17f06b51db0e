// The sitting screen: a series (its id in the navigation state) or a replay
// of missed questions. The sitting in progress is kept at every move, so a
// reload finds it with its ticks in their order; the copy is saved once, at
// the end, and shown whether the save worked or not.

import { useCallback, useEffect, useMemo, useRef, useState } from "react";
import { useLocation, useNavigate } from "react-router";
import { traduire } from "../../src/lib/i18n/traduire";
import { estEdn } from "../bareme";
import { scoreMaximum } from "../notation";
import { preparerRejeu, preparerSerie, rejeuDesRatees, type Preparation, type Rejeu } from "../preparation";
import { commencer, type EtatDeSeance } from "../seance";
import { keepSitting, saveAttempt, sittingInProgress } from "../magasin/copies";
import { getSerie, listQuestions } from "../magasin/series";
import { poserLaFeuilleQcm } from "./feuille";
import { libelleRefaire, VueCopie } from "./VueCopie";
import { VueSeance } from "./VueSeance";

type EtatDeNavigation = { serieId?: string; rejeu?: Rejeu } | null;

function preparation(
  etat: EtatDeNavigation,
): { prep: Preparation; sujet: string } | "aucune-serie" | "introuvable" {
  if (etat?.rejeu) return { prep: preparerRejeu(etat.rejeu), sujet: `rejeu:${etat.rejeu.titre}` };
  if (!etat?.serieId) return "aucune-serie";
  const serie = getSerie(etat.serieId);
  if (!serie) return "introuvable";
  return { prep: preparerSerie(serie, listQuestions(serie.id)), sujet: serie.id };
}

// A replay opened from a copy is a new sitting on the same address: each
// visit starts its own.
export function EcranSeanceQcm() {
  poserLaFeuilleQcm();
  const location = useLocation();
  return <Seance key={location.key} navigation={(location.state ?? null) as EtatDeNavigation} />;
}

function Seance({ navigation }: { navigation: EtatDeNavigation }) {
  const navigate = useNavigate();
  const prete = useMemo(() => preparation(navigation), [navigation]);
  const [etat, setEtat] = useState<EtatDeSeance | null>(() => {
    if (typeof prete === "string" || prete.prep.questions.length === 0) return null;
    return sittingInProgress(prete.sujet) ?? commencer(prete.prep.questions, prete.prep.reglages, Date.now());
  });
  const sauvee = useRef(false);

  useEffect(() => {
    if (prete === "aucune-serie") navigate("/qcm", { replace: true });
  }, [prete, navigate]);

  const garder = useCallback(
    (suivant: EtatDeSeance) => {
      setEtat(suivant);
      if (typeof prete === "string") return;
      keepSitting(prete.sujet, suivant);
      if (suivant.fin !== null && !sauvee.current) {
        sauvee.current = true;
        saveAttempt(suivant, prete.prep.tete, suivant.finA ?? Date.now()).catch((raison: unknown) =>
          console.warn("[qcm] copie non archivée", raison),
        );
      }
    },
    [prete],
  );

  if (typeof prete === "string" || !etat) {
    const rejeu = typeof prete !== "string" && prete.prep.tete.mode === "tirage";
    return (
      <div className="qcm-impossible">
        <h1>{traduire("QCM impossible")}</h1>
        <p>
          {rejeu
            ? traduire("Rien à rejouer : aucune question ratée en mémoire.")
            : traduire("Aucune question prête dans cette série.")}
        </p>
      </div>
    );
  }

  const quitter = () => {
    if (typeof prete !== "string") keepSitting(prete.sujet, null);
    navigate("/qcm");
  };
  if (etat.fin === null) return <VueSeance etat={etat} onEtat={garder} onQuitter={quitter} />;

  const tete = prete.prep.tete;
  const rejeu = rejeuDesRatees(tete, etat.bareme, etat.questions, etat.reponses);
  return (
    <VueCopie
      questions={etat.questions.map((q, i) => ({ ...q, reponse: etat.reponses[i] }))}
      edn={estEdn(etat.bareme)}
      maximum={scoreMaximum(etat.bareme, etat.reponses.length)}
      dureeMs={(etat.finA ?? etat.debut) - etat.debut}
      mention={
        tete.mode === "tirage"
          ? traduire("Rattrapage sur tes questions ratées : il ne compte pas comme une copie de l'épreuve.")
          : traduire("Épreuve écrite à la main.")
      }
      actions={
        <div className="qcm-actions">
          {rejeu.questions.length > 0 && (
            <button type="button" onClick={() => navigate("/qcm/session", { state: { rejeu } })}>
              {libelleRefaire(rejeu.questions.length)}
            </button>
          )}
          <button type="button" onClick={() => navigate("/qcm")}>
            {traduire("Une autre épreuve")}
          </button>
        </div>
      }
    />
  );
}
