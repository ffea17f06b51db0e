// The general settings' row "Rythme commun aux cartes et aux cours": the J
// sequence shared with the courses, and the confirmation every change of
// that rhythm asks for.

import { useState } from "react";
import { rhythmChangeMessage, retentionForSequence, sequenceForRetention } from "../../planning/rythmeCommun";
import { cardsFollowCourses, rhythmState } from "../../planning/rythmeLocal";
import {
  lireSequenceTapee,
  memeSequence,
  presetDe,
  PRESETS_SEQUENCES,
  sequenceEcrite,
  type Sequence,
} from "../../planning/sequencesJ";
import { traduire } from "../../src/lib/i18n/traduire";

export function ConfirmationRythme(p: {
  titre: string;
  message: string;
  onConfirmer: () => void;
  onAnnuler: () => void;
}) {
  return (
    <div
      className="voile"
      role="alertdialog"
      aria-label={p.titre}
      onKeyDown={(e) => e.key === "Escape" && (e.stopPropagation(), p.onAnnuler())}
    >
      <div className="boite-dialogue">
        <h3>{p.titre}</h3>
        <p>{p.message}</p>
        <div className="pied">
          <button type="button" autoFocus onClick={p.onAnnuler}>
            {traduire("Annuler")}
          </button>
          <button type="button" className="principal" onClick={p.onConfirmer}>
            {traduire("Changer pour tous")}
          </button>
        </div>
      </div>
    </div>
  );
}

// `exigence` is the general retention shown by the dialog, so the row
// follows the slider.
export function RythmeCommun({ exigence, onChange }: { exigence: number; onChange: () => void }) {
  const etat = { ...rhythmState(), exigence };
  const accordes = Math.abs(retentionForSequence(etat.sequence) - exigence) < 0.005;
  const montree = accordes ? etat.sequence : sequenceForRetention(exigence);
  const [choisie, setChoisie] = useState<Sequence | null>(null);
  const [perso, setPerso] = useState<string | null>(null);
  const preset = presetDe(montree);

  return (
    <div className="rythme-commun">
      <h4>{traduire("Rythme commun aux cartes et aux cours")}</h4>
      <small className="discret">
        {traduire("Le même que la méthode des J du planning : le changer ici le change là-bas.")}
      </small>
      <div
        className="sequences"
        role="radiogroup"
        aria-label={traduire("Rythme commun aux cartes et aux cours")}
      >
        {PRESETS_SEQUENCES.map((p) => (
          <button
            type="button"
            role="radio"
            key={p.id}
            aria-checked={perso === null && memeSequence(p.jours, montree)}
            title={traduire(p.aide)}
            onClick={() => (setPerso(null), setChoisie(p.jours))}
          >
            <strong>{traduire(p.nom)}</strong> <small>{sequenceEcrite(p.jours)}</small>
          </button>
        ))}
        <button
          type="button"
          role="radio"
          aria-checked={perso !== null || preset === null}
          onClick={() => setPerso(sequenceEcrite(montree))}
        >
          <strong>{traduire("Personnalisée")}</strong>
          {preset === null && perso === null && <small> {sequenceEcrite(montree)}</small>}
        </button>
      </div>
      {perso !== null && (
        <form
          className="reglage"
          onSubmit={(e) => (e.preventDefault(), setChoisie(lireSequenceTapee(perso)))}
        >
          <input
            aria-label={traduire("Personnalisée")}
            value={perso}
            onChange={(e) => setPerso(e.target.value)}
          />
          <button type="submit">{traduire("Appliquer")}</button>
        </form>
      )}
      {!accordes && (
        <p className="discret">
          {traduire(
            "Tes cours en méthode des J suivent encore {sequence} : choisis un rythme pour accorder les deux.",
            {
              sequence: sequenceEcrite(etat.sequence),
            },
          )}
        </p>
      )}
      {choisie && (
        <ConfirmationRythme
          titre={traduire("Changer le rythme de tes cartes et de tes cours ?")}
          message={rhythmChangeMessage(etat, { sequence: choisie, exigence: retentionForSequence(choisie) })}
          onAnnuler={() => setChoisie(null)}
          onConfirmer={() => {
            const sequence = choisie;
            setChoisie(null);
            setPerso(null);
            void cardsFollowCourses(sequence).finally(onChange);
          }}
        />
      )}
    </div>
  );
}
