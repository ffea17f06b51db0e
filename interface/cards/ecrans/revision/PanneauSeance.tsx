// The side panel: the session's figures, the card's kind and model, what
// each rating would give, and the main shortcuts.

import { aTraduire, traduire } from "../../../src/lib/i18n/traduire";
import { bindingsLabel, type ShortcutAction } from "../../raccourcis";
import { kindDisplay, noteKind } from "../../notes/types";
import type { QueueItem } from "../../queue/items";
import { etiquettesDe } from "./CarteAffichee";
import { intervalleDeLApercu } from "../../revision/intervalles";
import { NOTES_AFFICHEES } from "../../revision/libellesDesNotes";
import type { Seance } from "../../revision/seance";

export function chiffresDeSeance(seance: Seance, maintenant: number) {
  const ecoule = Math.max(0, maintenant - seance.debut);
  return {
    revisees: seance.notees,
    restantes: `${Math.max(0, seance.file.length - seance.position)}${seance.epuisee ? "" : "+"}`,
    minutes: Math.round(ecoule / 60_000),
    secondesParCarte: seance.notees > 0 ? Math.round(ecoule / 1000 / seance.notees) : 0,
  };
}

const RACCOURCIS: readonly { libelle: string; action: ShortcutAction | null }[] = [
  { libelle: aTraduire("Révéler"), action: "reveal" },
  { libelle: aTraduire("Noter"), action: null },
  { libelle: aTraduire("Contexte"), action: "revealContext" },
  { libelle: aTraduire("Annuler"), action: "undo" },
  { libelle: aTraduire("De côté"), action: "suspend" },
  { libelle: aTraduire("Enterrer"), action: "enterrer" },
  { libelle: aTraduire("Supprimer"), action: "supprimer" },
];

export function PanneauSeance({
  seance,
  item,
  maintenant,
}: {
  seance: Seance;
  item: QueueItem | undefined;
  maintenant: number;
}) {
  const chiffres = chiffresDeSeance(seance, maintenant);
  return (
    <aside className="revision-panneau">
      <section>
        <h4>{traduire("Session")}</h4>
        <dl>
          <dt>{traduire("révisées")}</dt>
          <dd>{chiffres.revisees}</dd>
          <dt>{traduire("restantes")}</dt>
          <dd>{chiffres.restantes}</dd>
          <dt>{traduire("minutes")}</dt>
          <dd>{chiffres.minutes}</dd>
          <dt>{traduire("s / carte")}</dt>
          <dd>{chiffres.secondesParCarte}</dd>
        </dl>
      </section>
      {item && (
        <section>
          <h4>{traduire("Carte")}</h4>
          <dl>
            <dt>{traduire("Type")}</dt>
            <dd>{traduire(kindDisplay(noteKind(item.noteType, item.fields)).label)}</dd>
            <dt>{traduire("Modèle")}</dt>
            {/* The stored type's name, never its internal one. */}
            <dd>{traduire(kindDisplay(item.noteType).label)}</dd>
          </dl>
          {etiquettesDe(item).length > 0 && (
            <p className="discret">
              {etiquettesDe(item)
                .map((t) => `#${t}`)
                .join(" ")}
            </p>
          )}
        </section>
      )}
      {item && (
        <section>
          <h4>{traduire("Prochaine échéance")}</h4>
          <dl>
            {NOTES_AFFICHEES.map(({ note, libelle }) => [
              <dt key={`l${note}`}>{traduire(libelle)}</dt>,
              <dd key={`i${note}`}>{intervalleDeLApercu(item.preview[note], maintenant)}</dd>,
            ])}
          </dl>
        </section>
      )}
      <section>
        <h4>{traduire("Raccourcis")}</h4>
        <dl>
          {RACCOURCIS.map(({ libelle, action }) => [
            <dt key={`l${libelle}`}>{traduire(libelle)}</dt>,
            <dd key={`t${libelle}`}>
              <kbd>{action ? bindingsLabel(action) : "1 – 4"}</kbd>
            </dd>,
          ])}
        </dl>
      </section>
    </aside>
  );
}
