// The calendar: lectures, events and exams by day, week, month and year,
// with the editor, the type switches, the calendar-file import and the
// countdown to the next exam.

import { useCallback, useEffect, useMemo, useState } from "react";
import { ecrireListeDeTextes, lireListeDeTextes } from "../../../hote/reglagesLocaux";
import { jourLocal } from "../../../cards/temps";
import { api } from "../../../shell/api";
import { aTraduire, traduire } from "../../../src/lib/i18n/traduire";
import { brouillonDe, brouillonHoraire, brouillonJournee, type Brouillon } from "../../calendrier/brouillon";
import { bornes, deplacer, joursVisibles, type Vue } from "../../calendrier/periode";
import { actionDeLaTouche, ligneDeLaSemaine, titreDeLaPeriode } from "../../plan/periodes";
import { CLE_EXAMEN, COULEUR_EXAMEN, estMasque, type TypeDEvenement } from "../../calendrier/typesDEvenement";
import { enregistrerBrouillon, offrirTypesDeBase } from "../../magasin/calendrier";
import { EditeurEvenement, type MatiereChoisissable } from "./EditeurEvenement";
import { ImportIcs } from "./ImportIcs";
import { GrilleHoraire, VueAnnee, VueMois, type EvenementVu } from "./Vues";
import "./calendrier.css";

export const CLE_TYPES_MASQUES = "vantrel.planning.hiddenTypes";
const VUES: { vue: Vue; libelle: string }[] = [
  { vue: "jour", libelle: aTraduire("Jour") },
  { vue: "semaine", libelle: aTraduire("Semaine") },
  { vue: "mois", libelle: aTraduire("Mois") },
  { vue: "annee", libelle: aTraduire("Année") },
];

type Evenement = Awaited<ReturnType<typeof api.listEvents>>["events"][number];

function useChangements(relire: () => void) {
  useEffect(() => {
    window.addEventListener("orbilane:change", relire);
    return () => window.removeEventListener("orbilane:change", relire);
  }, [relire]);
}

export function EcranCalendrier() {
  const [vue, setVue] = useState<Vue>("semaine");
  const [curseur, setCurseur] = useState(() => new Date());
  const [evenements, setEvenements] = useState<Evenement[]>([]);
  const [types, setTypes] = useState<TypeDEvenement[]>([]);
  const [masques, setMasques] = useState<string[]>(() => lireListeDeTextes(CLE_TYPES_MASQUES));
  const [brouillon, setBrouillon] = useState<Brouillon | null>(null);
  const [panneau, setPanneau] = useState(false);
  const [matieres, setMatieres] = useState<MatiereChoisissable[]>([]);
  // J, S, M, A (D, W, M, Y in English) change the view and T goes to today,
  // never while typing nor with a modifier held.
  useEffect(() => {
    const touche = (e: KeyboardEvent) => {
      const cible = e.target instanceof HTMLElement ? e.target : null;
      const enSaisie =
        cible !== null &&
        (cible.isContentEditable || ["INPUT", "TEXTAREA", "SELECT"].includes(cible.tagName));
      const action = actionDeLaTouche({
        key: e.key,
        metaKey: e.metaKey,
        ctrlKey: e.ctrlKey,
        altKey: e.altKey,
        enSaisie,
      });
      if (action === null || e.defaultPrevented || document.querySelector("[aria-modal='true']")) return;
      e.preventDefault();
      if (action === "aujourdhui") setCurseur(new Date());
      else setVue(action);
    };
    window.addEventListener("keydown", touche);
    return () => window.removeEventListener("keydown", touche);
  }, []);
  const jours = useMemo(() => joursVisibles(vue, curseur), [vue, curseur]);

  const relire = useCallback(() => {
    const { from, to } = bornes(jours);
    void api.listEvents(from, to).then(({ events }) => setEvenements(events));
  }, [jours]);
  useEffect(relire, [relire]);
  useChangements(relire);
  useEffect(() => {
    void offrirTypesDeBase().then(setTypes);
    void api.tree().then((annees) =>
      setMatieres(
        annees.flatMap((annee) =>
          annee.semesters.flatMap((semestre) =>
            semestre.subjects.map((m) => ({
              id: m.id,
              libelle: `${m.name} (${annee.label} · ${semestre.label})`,
            })),
          ),
        ),
      ),
    );
  }, []);

  const changerMasques = (suivants: string[]) => {
    setMasques(suivants);
    ecrireListeDeTextes(CLE_TYPES_MASQUES, suivants);
  };
  const basculer = (cle: string) =>
    changerMasques(masques.includes(cle) ? masques.filter((m) => m !== cle) : [...masques, cle]);

  const visibles: EvenementVu[] = evenements.filter((e) => !estMasque(e, types, masques));
  const ouvrir = (e: EvenementVu) => {
    const complet = evenements.find((x) => x.id === e.id);
    if (complet) setBrouillon(brouillonDe(complet));
  };
  const nouveau = (jour: string, allDay: boolean, minutes?: number) => {
    if (allDay) return setBrouillon(brouillonJournee(jour));
    const debut = minutes ?? 8 * 60;
    const fin = Math.min(debut + 60, 23 * 60 + 59);
    const hh = (m: number) =>
      `${String(Math.floor(m / 60)).padStart(2, "0")}:${String(m % 60).padStart(2, "0")}`;
    setBrouillon(brouillonHoraire(jour, hh(debut), hh(fin)));
  };
  const voirJour = (jour: Date) => {
    setCurseur(jour);
    setVue("jour");
  };
  const jourDuCurseur = jourLocal(curseur);
  const titre = titreDeLaPeriode(vue, jourDuCurseur);

  return (
    <div className="ecran-calendrier">
      <div className="barre-calendrier">
        <button
          type="button"
          aria-label={traduire("Précédent")}
          onClick={() => setCurseur(deplacer(vue, curseur, -1))}
        >
          ‹
        </button>
        <button type="button" onClick={() => setCurseur(new Date())}>
          {traduire("Aujourd'hui")}
        </button>
        <button
          type="button"
          aria-label={traduire("Suivant")}
          onClick={() => setCurseur(deplacer(vue, curseur, 1))}
        >
          ›
        </button>
        <h2>{titre}</h2>
        {vue === "semaine" && <span className="ligne-semaine">{ligneDeLaSemaine(jourDuCurseur)}</span>}
        {VUES.map(({ vue: v, libelle }) => (
          <button key={v} type="button" aria-pressed={vue === v} onClick={() => setVue(v)}>
            {traduire(libelle)}
          </button>
        ))}
        <button type="button" onClick={() => setPanneau((p) => !p)}>
          {traduire("Types d'événements")}
        </button>
        <ImportIcs onImporte={relire} />
        <button
          type="button"
          aria-label={traduire("Nouvel événement")}
          onClick={() => nouveau(jourLocal(curseur), false)}
        >
          +
        </button>
      </div>
      {panneau && (
        <aside className="panneau-types" aria-label={traduire("Types d'événements")}>
          <h3>{traduire("Types d'événements")}</h3>
          <button type="button" onClick={() => changerMasques([])}>
            {traduire("Tout afficher")}
          </button>
          <button
            type="button"
            onClick={() => changerMasques([...new Set([...masques, CLE_EXAMEN, ...types.map((t) => t.id)])])}
          >
            {traduire("Tout masquer")}
          </button>
          <label>
            <span className="pastille" style={{ background: COULEUR_EXAMEN }} />
            {traduire("Examen")}
            <input
              type="checkbox"
              aria-label={traduire("Afficher les examens")}
              checked={!masques.includes(CLE_EXAMEN)}
              onChange={() => basculer(CLE_EXAMEN)}
            />
          </label>
          {types.map((type) => (
            <label key={type.id}>
              <span className="pastille" style={{ background: type.color }} />
              {type.name}
              <input
                type="checkbox"
                aria-label={traduire("Afficher {nom}", { nom: type.name })}
                checked={!masques.includes(type.id)}
                onChange={() => basculer(type.id)}
              />
            </label>
          ))}
          <button type="button" onClick={() => setPanneau(false)}>
            {traduire("Fermer")}
          </button>
        </aside>
      )}
      {(vue === "jour" || vue === "semaine") && (
        <GrilleHoraire
          jours={jours}
          evenements={visibles}
          types={types}
          onOuvrir={ouvrir}
          onNouveau={nouveau}
          onVoirJour={voirJour}
        />
      )}
      {vue === "mois" && (
        <VueMois
          jours={jours}
          mois={curseur.getMonth()}
          evenements={visibles}
          types={types}
          onOuvrir={ouvrir}
          onNouveau={nouveau}
          onVoirJour={voirJour}
        />
      )}
      {vue === "annee" && (
        <VueAnnee
          jours={jours}
          evenements={visibles}
          onVoirSemaine={(jour) => {
            setCurseur(jour);
            setVue("semaine");
          }}
        />
      )}
      {brouillon && (
        <EditeurEvenement
          initial={brouillon}
          types={types}
          matieres={matieres}
          onFermer={() => setBrouillon(null)}
          onEnregistrer={async (b, cartes) => {
            await enregistrerBrouillon(b, cartes);
            setBrouillon(null);
            relire();
          }}
          onSupprimer={(id) => {
            setBrouillon(null);
            setEvenements((liste) => liste.filter((e) => e.id !== id));
            void api.deleteEvent(id).finally(relire);
          }}
        />
      )}
    </div>
  );
}
