// The self-test chooser: a new batch (decks and number of questions) or the
// history of past self-tests.

import { Trash2 } from "lucide-react";
import { useEffect, useState } from "react";
import { useSearchParams } from "react-router";
import { localeCourante } from "../../src/lib/i18n/langue";
import { accorder, traduire } from "../../src/lib/i18n/traduire";
import { ecouterChangement } from "../../store/localDB";
import { adresseDeLaSeance } from "../autotest/adresses";
import { dateDeSeance, dureeDeSeance, noteSur20 } from "../autotest/affichage";
import { forgetSelfTest, listSelfTests, selfTestGrade, type SeancePassee } from "../magasin/autotest";
import { ChoixDuLot, EnteteDuChoix } from "./ChoixDuLot";

const PRESETS = [20, 40, 60, 100] as const;

function NouvelleSeance() {
  return (
    <ChoixDuLot
      presets={PRESETS}
      tailleDeDepart={40}
      titreDeLaTaille={traduire("Nombre de questions")}
      lancer={(n) => accorder(n, "Se tester sur {n} carte", "Se tester sur {n} cartes")}
      resume={(decks, cartes) =>
        `${accorder(decks, "{n} deck", "{n} decks")} · ${traduire("{n} au total", { n: cartes })}`
      }
      adresse={adresseDeLaSeance}
    />
  );
}

function useHistorique(): SeancePassee[] {
  const [seances, setSeances] = useState<SeancePassee[]>(listSelfTests);
  useEffect(() => {
    const lire = () => setSeances(listSelfTests());
    lire();
    return ecouterChangement(lire);
  }, []);
  return seances;
}

function LigneHistorique({ seance, onOublier }: { seance: SeancePassee; onOublier: () => void }) {
  const locale = localeCourante();
  const note = selfTestGrade(seance.justes, seance.total);
  const quand = dateDeSeance(seance.debut, locale);
  const duree = dureeDeSeance(seance.dureeMs);
  return (
    <li className="seance-passee">
      <span className="note" title={traduire("{pct} %", { pct: note.pourcent })}>
        <strong>{noteSur20(note.sur20, locale)}</strong>/20
      </span>
      <span>
        {seance.justes} / {seance.total}
      </span>
      {quand && <span>{quand}</span>}
      {duree && <span className="discret">{duree}</span>}
      <span className="paquets">{seance.paquets.map((paquet) => paquet.nom).join(", ")}</span>
      <button
        type="button"
        className="icone"
        title={traduire("Oublier cette séance")}
        aria-label={traduire("Oublier cette séance")}
        onClick={onOublier}
      >
        <Trash2 size={16} aria-hidden />
      </button>
    </li>
  );
}

function Historique() {
  const seances = useHistorique();
  if (seances.length === 0)
    return (
      <p className="vide">
        {traduire(
          "Aucune séance pour l'instant. Les notes s'accumulent ici, et elles ne comptent que pour vous : elles n'entrent dans aucune statistique de révision.",
        )}
      </p>
    );
  // The store drops the row from memory at once and raises its change event.
  const oublier = (id: string) =>
    void forgetSelfTest(id).catch((raison: unknown) => console.warn("[autotest] séance non oubliée", raison));
  return (
    <ul className="historique">
      {seances.map((seance) => (
        <LigneHistorique key={seance.id} seance={seance} onOublier={() => oublier(seance.id)} />
      ))}
    </ul>
  );
}

export function EcranAutoTest() {
  const [parametres, setParametres] = useSearchParams();
  const historique = parametres.get("onglet") === "historique";
  const montrer = (onglet: "nouvelle" | "historique") =>
    setParametres(onglet === "historique" ? { onglet } : {}, { replace: true });
  return (
    <div className="ecran-choix">
      <EnteteDuChoix
        titre={traduire("S'auto-tester")}
        explication={traduire(
          "Un lot de cartes, vrai ou faux à annoncer, une note à la fin. Rien n'est reprogrammé : ni échéance, ni statistique de révision.",
        )}
      />
      <div className="onglets" role="tablist">
        <button type="button" role="tab" aria-selected={!historique} onClick={() => montrer("nouvelle")}>
          {traduire("Nouvelle séance")}
        </button>
        <button type="button" role="tab" aria-selected={historique} onClick={() => montrer("historique")}>
          {traduire("Historique")}
        </button>
      </div>
      <div role="tabpanel">{historique ? <Historique /> : <NouvelleSeance />}</div>
    </div>
  );
}
