// The calendar's four views over the visible events.

import { jourLocal } from "../../../cards/temps";
import { localeCourante } from "../../../src/lib/i18n/langue";
import { traduire } from "../../../src/lib/i18n/traduire";
import {
  cadreDansLaColonne,
  finPourDisposition,
  geometrieDuBloc,
  layoutOverlaps,
  PIXELS_PAR_HEURE,
} from "../../calendrier/disposition";
import { couleurAffichee, type TypeDEvenement } from "../../calendrier/typesDEvenement";
import { etiquetteDuFuseau, marquesDeLAnnee, minutesDansLeJour, ordreDeCase } from "../../calendrier/vues";
import { libelleAutres } from "./EditeurEvenement";

export interface EvenementVu {
  id: string;
  title: string;
  startsAt: string | null;
  endsAt: string | null;
  allDay: boolean;
  isExam: boolean;
  typeId: string | null;
  color: string | null;
  location: string | null;
}

interface Communs {
  jours: readonly Date[];
  evenements: readonly EvenementVu[];
  types: readonly TypeDEvenement[];
  onOuvrir: (evenement: EvenementVu) => void;
  onNouveau: (jour: string, allDay: boolean, minutes?: number) => void;
  onVoirJour: (jour: Date) => void;
}

const LARGEUR_COLONNE = 140;
const heure = (iso: string) =>
  new Date(iso).toLocaleTimeString(localeCourante(), { hour: "2-digit", minute: "2-digit", hour12: false });

function duJour(evenements: readonly EvenementVu[], jour: Date) {
  const cle = jourLocal(jour);
  return evenements.filter((e) => e.startsAt && jourLocal(new Date(e.startsAt)) === cle);
}

export function GrilleHoraire({ jours, evenements, types, onOuvrir, onNouveau, onVoirJour }: Communs) {
  return (
    <div className="grille-horaire">
      <div className="tetes">
        <div className="fuseau">{etiquetteDuFuseau(jours[0] ?? new Date())}</div>
        {jours.map((jour) => (
          <div key={jourLocal(jour)} className="tete-jour">
            <button type="button" title={traduire("Voir cette journée")} onClick={() => onVoirJour(jour)}>
              {jour.toLocaleDateString(localeCourante(), { weekday: "short" })} {jour.getDate()}
            </button>
            <div
              className="bande-journee"
              title={traduire("Ajouter un événement sur toute la journée")}
              onClick={(e) => {
                if (e.target === e.currentTarget) onNouveau(jourLocal(jour), true);
              }}
            >
              {duJour(evenements, jour)
                .filter((e) => e.allDay)
                .map((e) => (
                  <button
                    key={e.id}
                    type="button"
                    className="bande"
                    style={{ background: couleurAffichee(e, types) }}
                    onClick={() => onOuvrir(e)}
                  >
                    {e.title}
                  </button>
                ))}
            </div>
          </div>
        ))}
      </div>
      <div className="corps" style={{ height: 24 * PIXELS_PAR_HEURE }}>
        <div className="heures">
          {Array.from({ length: 24 }, (_, h) => (
            <div key={h} style={{ height: PIXELS_PAR_HEURE }}>
              {h === 0 ? "" : `${String(h).padStart(2, "0")}:00`}
            </div>
          ))}
        </div>
        {jours.map((jour) => {
          const timed = duJour(evenements, jour).filter((e) => !e.allDay && e.startsAt);
          const mesures = timed.map((e) => ({ e, ...minutesDansLeJour(e.startsAt as string, e.endsAt) }));
          const places = layoutOverlaps(
            mesures.map(({ e, debut, fin }) => ({ cle: e.id, debut, fin: finPourDisposition(debut, fin) })),
          );
          return (
            <div
              key={jourLocal(jour)}
              className="colonne-jour"
              style={{ width: LARGEUR_COLONNE }}
              onClick={(clic) => {
                if (clic.target !== clic.currentTarget) return;
                const y = clic.nativeEvent.offsetY;
                onNouveau(jourLocal(jour), false, Math.floor((y * 60) / PIXELS_PAR_HEURE / 15) * 15);
              }}
            >
              {mesures.map(({ e, debut, fin }) => {
                const g = geometrieDuBloc(debut, fin);
                const cadre = cadreDansLaColonne(places.get(e.id) ?? { col: 0, cols: 1 }, LARGEUR_COLONNE);
                return (
                  <button
                    key={e.id}
                    type="button"
                    className={`bloc${g.uneLigne ? " une-ligne" : ""}`}
                    data-evenement={e.id}
                    style={{
                      top: g.haut,
                      height: g.hauteur,
                      left: cadre.gauche,
                      width: cadre.largeur,
                      background: couleurAffichee(e, types),
                    }}
                    onClick={() => onOuvrir(e)}
                  >
                    <strong>{e.title}</strong>{" "}
                    {g.uneLigne
                      ? heure(e.startsAt as string)
                      : `${heure(e.startsAt as string)} – ${heure(e.endsAt ?? (e.startsAt as string))}${e.location ? `, ${e.location}` : ""}`}
                  </button>
                );
              })}
            </div>
          );
        })}
      </div>
    </div>
  );
}

export function VueMois({
  jours,
  evenements,
  types,
  onOuvrir,
  onNouveau,
  onVoirJour,
  mois,
}: Communs & { mois: number }) {
  return (
    <div className="vue-mois">
      {jours.map((jour) => {
        const entrees = duJour(evenements, jour).map((e) => ({
          e,
          allDay: e.allDay,
          minutes: minutesDansLeJour(e.startsAt as string, e.endsAt).debut,
        }));
        const { montrees, autres } = ordreDeCase(entrees);
        return (
          <div
            key={jourLocal(jour)}
            className={`case-mois${jour.getMonth() === mois ? "" : " hors-mois"}`}
            data-jour={jourLocal(jour)}
            onClick={(clic) => {
              if (clic.target === clic.currentTarget) onNouveau(jourLocal(jour), true);
            }}
          >
            <button type="button" className="numero" onClick={() => onVoirJour(jour)}>
              {jour.getDate() === 1
                ? jour.toLocaleDateString(localeCourante(), { day: "numeric", month: "short" })
                : jour.getDate()}
            </button>
            {montrees.map(({ e }) =>
              e.allDay ? (
                <button
                  key={e.id}
                  type="button"
                  className="bande"
                  style={{ background: couleurAffichee(e, types) }}
                  onClick={() => onOuvrir(e)}
                >
                  {e.title}
                </button>
              ) : (
                <button key={e.id} type="button" className="ligne-mois" onClick={() => onOuvrir(e)}>
                  <span className="pastille" style={{ background: couleurAffichee(e, types) }} />
                  {heure(e.startsAt as string)} {e.title}
                </button>
              ),
            )}
            {autres > 0 && (
              <button
                type="button"
                title={traduire("Voir toute la journée")}
                onClick={() => onVoirJour(jour)}
              >
                {libelleAutres(autres)}
              </button>
            )}
          </div>
        );
      })}
    </div>
  );
}

export function VueAnnee({
  jours,
  evenements,
  onVoirSemaine,
}: Pick<Communs, "jours" | "evenements"> & { onVoirSemaine: (jour: Date) => void }) {
  const marques = marquesDeLAnnee(evenements);
  const parMois = Array.from({ length: 12 }, (_, m) => jours.filter((j) => j.getMonth() === m));
  return (
    <div className="vue-annee">
      {parMois.map((mois, m) => (
        <div key={m} className="petit-mois">
          <h4>{mois[0]?.toLocaleDateString(localeCourante(), { month: "long" })}</h4>
          <div
            className="jours-petit-mois"
            style={{ paddingLeft: `${(((mois[0]?.getDay() ?? 1) + 6) % 7) * (100 / 7)}%` }}
          >
            {mois.map((jour) => {
              const marque = marques.get(jourLocal(jour));
              return (
                <button
                  key={jour.getDate()}
                  type="button"
                  className={marque ? `jour-${marque}` : undefined}
                  data-jour={jourLocal(jour)}
                  onClick={() => onVoirSemaine(jour)}
                >
                  {jour.getDate()}
                </button>
              );
            })}
          </div>
        </div>
      ))}
    </div>
  );
}
