// The review screen: one card at a time from the session's queue, revealed,
// then rated 1 to 4; set aside, buried, deleted, undone; the end of the
// session with its reports.

import { useCallback, useEffect, useMemo, useRef, useState } from "react";
import { estEditable } from "../../../shell/clavier";
import { traduire } from "../../../src/lib/i18n/traduire";
import { urlImage } from "../../notes/magasinImages";
import type { ResolveurImage } from "../../notes/media";
import type { Tranche } from "../../tranches";
import { BarreDuHaut } from "./BarreDuHaut";
import { BoutonsDeNote } from "./BoutonsDeNote";
import { CarteAffichee } from "./CarteAffichee";
import type { DependancesSeance } from "../../revision/controleur";
import { FinDeSeance } from "./FinDeSeance";
import { PanneauSeance } from "./PanneauSeance";
import { basculerTranche, estPartiels, type PorteeSeance } from "../../revision/portee";
import {
  facesProvisoires,
  preparerLesCartes,
  resolveurDeSeance,
  type FacesPreparees,
} from "../../revision/preparation";
import { PucesTranches } from "./PucesTranches";
import { carteCourante, estTerminee } from "../../revision/seance";
import { QuestionSuppression, Visionneuse } from "./Surcouches";
import { fractionDeProgression, texteDuFlash } from "../../revision/textes";
import { marquer } from "../../revision/marques";
import { gesteDeLaTouche } from "../../revision/touches";
import { useSeance } from "./useSeance";

function useMaintenant(...declencheurs: unknown[]): number {
  const [tic, setTic] = useState(0);
  useEffect(() => {
    const minuterie = setInterval(() => setTic((t) => t + 1), 15_000);
    return () => clearInterval(minuterie);
  }, []);
  return useMemo(() => Date.now(), [tic, ...declencheurs]);
}

export function EcranRevision({
  cle,
  portee,
  filtre,
  dependances,
  onFiltre,
}: {
  // Identifies the session: a new value starts a new one.
  cle: string;
  portee: PorteeSeance;
  filtre: ReadonlySet<Tranche> | null;
  dependances: () => DependancesSeance;
  onFiltre: (filtre: ReadonlySet<Tranche> | null) => void;
}) {
  const { seance: session, etat } = useSeance(cle, portee, filtre, dependances);
  const { seance, comptes, fin } = etat;
  const item = carteCourante(seance);
  const terminee = estTerminee(seance);
  const partiels = estPartiels(portee);
  const maintenant = useMaintenant(seance);

  const resoudre: ResolveurImage = useMemo(() => resolveurDeSeance(urlImage), [cle]);
  const [faces, setFaces] = useState<ReadonlyMap<string, FacesPreparees>>(new Map());
  const preparees = useRef(new Set<string>());
  useEffect(() => {
    preparees.current = new Set();
    setFaces(new Map());
  }, [cle]);
  useEffect(() => {
    preparerLesCartes(seance.file, preparees.current, resoudre, (cardId, pretes) =>
      setFaces((avant) => new Map(avant).set(cardId, pretes)),
    );
  }, [seance.file, resoudre]);
  const provisoires = useMemo(() => (item ? facesProvisoires(item) : null), [item]);
  const facesCourantes = item ? (faces.get(item.cardId) ?? provisoires) : null;

  const [question, setQuestion] = useState<{ noteId: string; cartes: number } | null>(null);
  const [visionneuse, setVisionneuse] = useState<string | null>(null);

  const demanderSuppression = useCallback(() => {
    const courant = carteCourante(session.seance);
    if (courant) setQuestion({ noteId: courant.noteId, cartes: session.cartesASupprimer(courant.noteId) });
  }, [session]);

  const etatTouches = useRef({ question, visionneuse, contextes: facesCourantes?.contextes.length ?? 0 });
  etatTouches.current = { question, visionneuse, contextes: facesCourantes?.contextes.length ?? 0 };

  useEffect(() => {
    const touche = (evenement: KeyboardEvent) => {
      const courant = session.seance;
      const { question: q, visionneuse: v, contextes } = etatTouches.current;
      const geste = gesteDeLaTouche(evenement, {
        questionOuverte: q !== null,
        visionneuseOuverte: v !== null,
        dansUnChamp: estEditable(evenement.target),
        pileVide: courant.annulations.length === 0,
        carte: carteCourante(courant) !== undefined,
        reponseVisible: courant.reponseVisible,
      });
      if (!geste) return;
      evenement.preventDefault();
      switch (geste.genre) {
        case "fermerVisionneuse":
          return setVisionneuse(null);
        case "annuler":
          return void session.annuler();
        case "mettreDeCote":
          return session.mettreDeCote();
        case "enterrer":
          return session.enterrer();
        case "supprimer":
          return demanderSuppression();
        case "reveler":
          return session.reveler();
        case "contextes":
          return session.basculerTousLesContextes(contextes);
        case "noter":
          marquer("revision:note");
          return session.noter(geste.note);
      }
    };
    window.addEventListener("keydown", touche);
    return () => window.removeEventListener("keydown", touche);
  }, [session, demanderSuppression]);

  let corps;
  if (terminee) {
    corps = (
      <FinDeSeance
        seance={seance}
        partiels={partiels}
        filtre={filtre}
        fin={fin}
        maintenant={maintenant}
        onReviserANouveau={() => void session.reviserANouveau()}
        onLesReviserQuandMeme={() => void session.lesReviserQuandMeme()}
        onVoirTout={() => onFiltre(null)}
        onAnnuler={() => void session.annuler()}
      />
    );
  } else if (!item || !facesCourantes) {
    corps = <p className="revision-chargement">{traduire("Chargement…")}</p>;
  } else {
    corps = (
      <div className="revision-corps">
        <div>
          <CarteAffichee
            item={item}
            faces={facesCourantes}
            reponseVisible={seance.reponseVisible}
            saisie={seance.saisie}
            contextesOuverts={seance.contextesOuverts}
            resoudre={resoudre}
            onSaisie={(texte) => session.saisir(texte)}
            onReveler={() => session.reveler()}
            onBasculerContexte={(i) => session.basculerContexte(i)}
            onImage={setVisionneuse}
          />
          <BoutonsDeNote
            item={item}
            reponseVisible={seance.reponseVisible}
            maintenant={maintenant}
            onReveler={() => session.reveler()}
            onNoter={(note) => session.noter(note)}
          />
        </div>
        <PanneauSeance seance={seance} item={item} maintenant={maintenant} />
      </div>
    );
  }

  return (
    <div className="revision">
      <BarreDuHaut
        seance={seance}
        terminee={terminee}
        onAnnuler={() => void session.annuler()}
        onEnterrer={() => session.enterrer()}
        onMettreDeCote={() => session.mettreDeCote()}
        onSupprimer={demanderSuppression}
      />
      <PucesTranches
        comptes={comptes}
        filtre={filtre}
        onBasculer={(t) => onFiltre(basculerTranche(filtre, t))}
        onTout={() => onFiltre(null)}
      />
      {seance.flash && (
        <p className="revision-flash" role="status">
          {texteDuFlash(seance.flash)}
        </p>
      )}
      {!terminee && (
        <div className="revision-progression">
          <div
            style={{
              width: `${fractionDeProgression(seance.position, seance.file.length, seance.epuisee) * 100}%`,
            }}
          />
        </div>
      )}
      {corps}
      {question && (
        <QuestionSuppression
          cartes={question.cartes}
          onAnnuler={() => setQuestion(null)}
          onConfirmer={() => {
            setQuestion(null);
            void session.supprimer(question.noteId);
          }}
        />
      )}
      {visionneuse && <Visionneuse url={visionneuse} onFermer={() => setVisionneuse(null)} />}
    </div>
  );
}
