// What the bubble of a followed course offers: the state of its next step
// with the action that goes with it, and the sequence menu.

import { aTraduire, traduire } from "../../src/lib/i18n/traduire";
import { PRESETS_SEQUENCES, memeSequence, sequenceEcrite, type Sequence } from "../sequencesJ";
import type { Ressenti } from "./etatDesJ";
import type { SuiviCalcule } from "./suivisCalcules";
import { quandPrevu } from "./textesDesJ";

export const RESSENTIS: readonly { id: Ressenti; nom: string; aide: string }[] = [
  { id: "difficile", nom: aTraduire("Difficile"), aide: aTraduire("Le J suivant se rapproche") },
  { id: "correct", nom: aTraduire("Correct"), aide: aTraduire("La séquence telle quelle") },
  { id: "facile", nom: aTraduire("Facile"), aide: aTraduire("Le J suivant s'éloigne") },
];

export type ActionDeLaBulle =
  | { genre: "commencer"; texte: string; bouton: string }
  | { genre: "ressenti"; texte: string; question: string }
  | { genre: "plus-tard"; texte: string; bouton: string }
  | { genre: "termine"; texte: string; bouton: string };

export function actionDeLaBulle(
  suivi: SuiviCalcule,
  aujourdhui: string,
  apresUnFait = false,
): ActionDeLaBulle {
  const { etat } = suivi;
  if (!etat.demarre)
    return {
      genre: "commencer",
      texte: traduire("Pas encore commencé"),
      bouton: traduire("Appris aujourd'hui"),
    };
  const p = etat.prochain;
  if (etat.termine || !p)
    return { genre: "termine", texte: traduire("Séquence terminée"), bouton: traduire("Un passage de plus") };
  const quand = quandPrevu(p.jour, aujourdhui);
  if (p.statut === "retard" || p.statut === "aujourdhui") {
    const parties = [p.statut === "retard" ? `${p.nom} · ${quand}` : `${p.nom} · ${traduire("aujourd'hui")}`];
    if (p.veilleExamen) parties.push(traduire("veille d'examen"));
    return { genre: "ressenti", texte: parties.join(" · "), question: traduire("Comment ça s'est passé ?") };
  }
  return {
    genre: "plus-tard",
    texte: apresUnFait
      ? traduire("Ensuite {j}, {quand}", { j: p.nom, quand })
      : traduire("Prochain : {j}, {quand}", { j: p.nom, quand }),
    bouton: traduire("Faire {j} aujourd'hui", { j: p.nom }),
  };
}

export interface ChoixDeSequence {
  // null: follow the default sequence.
  sequence: number[] | null;
  libelle: string;
  choisi: boolean;
}

export function menuDesSequences(suivi: SuiviCalcule, parDefaut: Sequence): ChoixDeSequence[] {
  return [
    {
      sequence: null,
      libelle: traduire("Comme les autres ({jours})", { jours: sequenceEcrite(parDefaut) }),
      choisi: !suivi.sequencePropre,
    },
    ...PRESETS_SEQUENCES.map((p) => ({
      sequence: [...p.jours],
      libelle: `${traduire(p.nom)} (${sequenceEcrite(p.jours)})`,
      choisi: suivi.sequencePropre && memeSequence(p.jours, suivi.sequence),
    })),
  ];
}
