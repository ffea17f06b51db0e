// What a key press does on the review screen. One window-level handler asks
// this, then runs the gesture and prevents the key's default action.

import { matchesAction, type EvenementClavier } from "../raccourcis";
import type { Grade } from "../scheduler";

export type Geste =
  | { genre: "fermerVisionneuse" }
  | { genre: "annuler" }
  | { genre: "mettreDeCote" }
  | { genre: "enterrer" }
  | { genre: "supprimer" }
  | { genre: "reveler" }
  | { genre: "contextes" }
  | { genre: "noter"; note: Grade };

export interface EtatDesTouches {
  questionOuverte: boolean;
  visionneuseOuverte: boolean;
  // The focus is in a text field, a text area or an editable element.
  dansUnChamp: boolean;
  pileVide: boolean;
  // A current card to act on (not at the end).
  carte: boolean;
  reponseVisible: boolean;
}

const NOTES: readonly [Grade, "rate1" | "rate2" | "rate3" | "rate4"][] = [
  [1, "rate1"],
  [2, "rate2"],
  [3, "rate3"],
  [4, "rate4"],
];

export function gesteDeLaTouche(evenement: EvenementClavier, etat: EtatDesTouches): Geste | null {
  if (etat.questionOuverte) return null;
  if (etat.visionneuseOuverte) return evenement.key === "Escape" ? { genre: "fermerVisionneuse" } : null;
  // Plain typing: in a field with no modifier held.
  const frappe =
    etat.dansUnChamp && !evenement.altKey && !evenement.ctrlKey && !evenement.metaKey && !evenement.shiftKey;
  if (!frappe && !etat.pileVide && matchesAction(evenement, "undo")) return { genre: "annuler" };
  if (!etat.carte) return null;
  if (!frappe && matchesAction(evenement, "suspend")) return { genre: "mettreDeCote" };
  if (!frappe && matchesAction(evenement, "enterrer")) return { genre: "enterrer" };
  if (matchesAction(evenement, "supprimer")) return { genre: "supprimer" };
  if (frappe) return null;
  if (!etat.reponseVisible) return matchesAction(evenement, "reveal") ? { genre: "reveler" } : null;
  if (matchesAction(evenement, "revealContext")) return { genre: "contextes" };
  for (const [note, action] of NOTES) if (matchesAction(evenement, action)) return { genre: "noter", note };
  if (matchesAction(evenement, "reveal")) return { genre: "noter", note: 3 };
  return null;
}
