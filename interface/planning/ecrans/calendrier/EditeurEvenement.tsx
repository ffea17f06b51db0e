// The event editor: title typed (and recognised), type, subject and the
// flashcards box for an exam, date and times, weekly repetition, place and
// notes; saving and deleting.

import { useState } from "react";
import { Voile } from "../../../library/ecrans/Dialogues";
import { QuestionDangereuse } from "../../../cards/ecrans/QuestionDangereuse";
import { caseExamenCochee, indiceExamen } from "../../../cards/magasin/echeances";
import { moduleActif } from "../../../shell/modules";
import { accorder, traduire } from "../../../src/lib/i18n/traduire";
import {
  appliquerDuree,
  changerTitre,
  choisirType,
  couleurDuChoix,
  dureeAllumee,
  DUREES_RAPIDES,
  peutEnregistrer,
  type Brouillon,
} from "../../calendrier/brouillon";
import type { TypeDEvenement } from "../../calendrier/typesDEvenement";

export interface MatiereChoisissable {
  id: string;
  libelle: string;
}

export function EditeurEvenement({
  initial,
  types,
  matieres,
  onEnregistrer,
  onSupprimer,
  onFermer,
}: {
  initial: Brouillon;
  types: readonly TypeDEvenement[];
  matieres: readonly MatiereChoisissable[];
  onEnregistrer: (brouillon: Brouillon, cartes: boolean) => Promise<void>;
  onSupprimer: (id: string) => void;
  onFermer: () => void;
}) {
  const [brouillon, setBrouillon] = useState(initial);
  const [cartes, setCartes] = useState(() => caseExamenCochee(initial.id));
  const [enCours, setEnCours] = useState(false);
  const [suppression, setSuppression] = useState(false);
  const changer = (champs: Partial<Brouillon>) => setBrouillon((b) => ({ ...b, ...champs }));
  const allumee = dureeAllumee(brouillon);
  const typeExiste = types.some((t) => t.id === brouillon.typeId);
  const nomDuChoix = brouillon.isExam
    ? traduire("Examen")
    : typeExiste
      ? (types.find((t) => t.id === brouillon.typeId)?.name ?? "")
      : traduire("Choisir un type…");
  const valeurDuChoix = brouillon.isExam ? "__exam__" : typeExiste ? (brouillon.typeId ?? "") : "__none__";

  const enregistrer = async () => {
    setEnCours(true);
    try {
      await onEnregistrer(brouillon, cartes);
    } finally {
      setEnCours(false);
    }
  };

  if (suppression && brouillon.id) {
    const id = brouillon.id;
    return (
      <QuestionDangereuse
        titre={traduire("Supprimer cet événement ?")}
        action={traduire("Supprimer")}
        onAnnuler={() => setSuppression(false)}
        onConfirmer={() => onSupprimer(id)}
      >
        {traduire("Il sera supprimé définitivement du calendrier.")}
      </QuestionDangereuse>
    );
  }

  return (
    <Voile titre={brouillon.id ? traduire("Modifier") : traduire("Nouvel événement")} onFermer={onFermer}>
      <form
        className="editeur-evenement"
        onSubmit={(e) => {
          e.preventDefault();
          if (peutEnregistrer(brouillon) && !enCours) void enregistrer();
        }}
      >
        <h3>{brouillon.id ? traduire("Modifier") : traduire("Nouvel événement")}</h3>
        <input
          autoFocus
          aria-label={traduire("Titre")}
          placeholder={traduire("Titre (ex. CM Anatomie)")}
          value={brouillon.title}
          onChange={(e) => setBrouillon((b) => changerTitre(b, e.target.value, types))}
        />
        <label>
          {traduire("Type")}{" "}
          <span
            className="pastille"
            style={{ background: couleurDuChoix(brouillon, types) }}
            aria-hidden="true"
          />
          <select
            aria-label={traduire("Type")}
            value={valeurDuChoix}
            onChange={(e) => {
              const valeur = e.target.value;
              setBrouillon((b) =>
                choisirType(
                  b,
                  valeur === "__exam__"
                    ? { kind: "examen" }
                    : valeur === "__none__"
                      ? { kind: "sansType" }
                      : { kind: "type", id: valeur },
                ),
              );
            }}
          >
            <option value="__exam__">{traduire("Examen")}</option>
            {types.map((type) => (
              <option key={type.id} value={type.id}>
                {type.name}
              </option>
            ))}
            <option value="__none__">
              {brouillon.typeId && !typeExiste ? nomDuChoix : traduire("Sans type")}
            </option>
          </select>
        </label>
        {brouillon.isExam && (
          <label>
            {traduire("Matière")}
            <select
              value={brouillon.subjectId ?? ""}
              onChange={(e) => changer({ subjectId: e.target.value || null })}
            >
              <option value="">{traduire("Aucune")}</option>
              {matieres.map((m) => (
                <option key={m.id} value={m.id}>
                  {m.libelle}
                </option>
              ))}
            </select>
          </label>
        )}
        {brouillon.isExam && brouillon.subjectId && moduleActif("flashcards") && (
          <label className="case-cartes">
            <input type="checkbox" checked={cartes} onChange={(e) => setCartes(e.target.checked)} />
            {traduire("Réviser mes cartes avant l'épreuve")}
            <small>{indiceExamen(brouillon.subjectId, brouillon.day)}</small>
          </label>
        )}
        <label>
          {traduire("Date")}
          <input type="date" value={brouillon.day} onChange={(e) => changer({ day: e.target.value })} />
        </label>
        <fieldset>
          <legend>{traduire("Quand")}</legend>
          <label>
            <input type="radio" checked={!brouillon.allDay} onChange={() => changer({ allDay: false })} />
            {traduire("Horaire")}
          </label>
          <label>
            <input type="radio" checked={brouillon.allDay} onChange={() => changer({ allDay: true })} />
            {traduire("Journée entière")}
          </label>
        </fieldset>
        {!brouillon.allDay && (
          <div className="horaires">
            <label>
              {traduire("Début")}
              <input
                type="time"
                value={brouillon.start}
                onChange={(e) => changer({ start: e.target.value })}
              />
            </label>
            <label>
              {traduire("Fin")}
              <input type="time" value={brouillon.end} onChange={(e) => changer({ end: e.target.value })} />
            </label>
            <span>{traduire("Durée")}</span>
            {DUREES_RAPIDES.map((duree) => {
              const libelle =
                duree < 60 ? traduire("{n} min", { n: duree }) : traduire("{h} h", { h: duree / 60 });
              return (
                <button
                  key={duree}
                  type="button"
                  className={allumee === duree ? "allume" : undefined}
                  title={traduire("Durée : {duree}", { duree: libelle })}
                  onClick={() => setBrouillon((b) => appliquerDuree(b, duree))}
                >
                  {libelle}
                </button>
              );
            })}
          </div>
        )}
        {brouillon.id === null && (
          <label>
            {traduire("Répétition")}
            <select
              value={brouillon.repeat}
              onChange={(e) => changer({ repeat: e.target.value === "weekly" ? "weekly" : "none" })}
            >
              <option value="none">{traduire("Ne pas répéter")}</option>
              <option value="weekly">{traduire("Chaque semaine")}</option>
            </select>
          </label>
        )}
        {brouillon.id === null && brouillon.repeat === "weekly" && (
          <label>
            {traduire("Jusqu'au")}
            <input type="date" value={brouillon.until} onChange={(e) => changer({ until: e.target.value })} />
          </label>
        )}
        <input
          aria-label={traduire("Lieu (optionnel)")}
          placeholder={traduire("Lieu (optionnel)")}
          value={brouillon.location}
          onChange={(e) => changer({ location: e.target.value })}
        />
        <textarea
          rows={2}
          aria-label={traduire("Notes (optionnel)")}
          placeholder={traduire("Notes (optionnel)")}
          value={brouillon.notes}
          onChange={(e) => changer({ notes: e.target.value })}
        />
        <div className="actions">
          {brouillon.id && (
            <button type="button" className="danger" onClick={() => setSuppression(true)}>
              {traduire("Supprimer")}
            </button>
          )}
          <button type="submit" disabled={enCours || !peutEnregistrer(brouillon)}>
            {enCours ? "…" : traduire("Enregistrer")}
          </button>
        </div>
      </form>
    </Voile>
  );
}

export const libelleAutres = (n: number) => accorder(n, "{n} autre", "{n} autres");
