// Below the card: "Afficher la réponse", then the four ratings with their
// key and the interval each would give.

import { traduire } from "../../../src/lib/i18n/traduire";
import { firstBindingLabel } from "../../raccourcis";
import type { QueueItem } from "../../queue/items";
import type { Grade } from "../../scheduler";
import { intervalleDeLApercu } from "../../revision/intervalles";
import { NOTES_AFFICHEES } from "../../revision/libellesDesNotes";

export function BoutonsDeNote({
  item,
  reponseVisible,
  maintenant,
  onReveler,
  onNoter,
}: {
  item: QueueItem;
  reponseVisible: boolean;
  maintenant: number;
  onReveler: () => void;
  onNoter: (note: Grade) => void;
}) {
  if (!reponseVisible) {
    return (
      <button type="button" className="revision-afficher" onClick={onReveler}>
        {traduire("Afficher la réponse")} <kbd>{firstBindingLabel("reveal")}</kbd>
      </button>
    );
  }
  return (
    <div className="revision-notes">
      {NOTES_AFFICHEES.map(({ note, libelle, action }) => (
        <button key={note} type="button" className={`n${note}`} onClick={() => onNoter(note)}>
          <span>
            {traduire(libelle)} <kbd>{firstBindingLabel(action)}</kbd>
          </span>
          <small>
            {intervalleDeLApercu(item.preview[note], maintenant)} · {note}
          </small>
        </button>
      ))}
    </div>
  );
}
