// What the availability dialog of one date offers: its starting times, the
// capacity line or the order problem, and which buttons apply.

import { aTraduire, traduire } from "../../src/lib/i18n/traduire";
import {
  capacite,
  fenetreDuJour,
  FENETRE_PROPOSEE,
  jourDeSemaine,
  type Disponibilites,
  type Fenetre,
} from "./fenetres";

export const FIN_AVANT_DEBUT = aTraduire("L'heure de fin doit être après le début.");

export type BoutonDeDisponibilite =
  "ce-jour" | "tous-les" | "pas-ce-jour" | "comme-d-habitude" | "oublier-la-regle";

export interface EtatDuDialogue {
  depart: Fenetre;
  exception: boolean;
  boutons: BoutonDeDisponibilite[];
}

export function etatDuDialogue(dispos: Disponibilites, jour: string): EtatDuDialogue {
  const trouve = fenetreDuJour(dispos, jour);
  const exception = dispos.parDate.has(jour);
  const regle = dispos.parJourDeSemaine.has(jourDeSemaine(jour));
  const boutons: BoutonDeDisponibilite[] = ["ce-jour", "tous-les", "pas-ce-jour"];
  if (exception) boutons.push("comme-d-habitude");
  else if (regle) boutons.push("oublier-la-regle");
  // A barred date starts from its times, open, to be set again.
  const depart = trouve ? { ...trouve.fenetre, fermee: false } : FENETRE_PROPOSEE;
  return { depart, exception, boutons };
}

// The line under the times: how many sessions, or why it cannot be saved.
export function ligneDeCapacite(f: Fenetre): { texte: string; valide: boolean } {
  return f.fin > f.debut
    ? { texte: capacite(f), valide: true }
    : { texte: traduire(FIN_AVANT_DEBUT), valide: false };
}
