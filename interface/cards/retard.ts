// Catching up: spreading an overdue backlog over a few days, or moving every
// due date by the same number of days. Only dates move; unseen cards stay.

import { parcourirLaPortee } from "./cartesIndex";
import { ajouterJoursLocaux, instant } from "./temps";
import type { CardRow, DonneesCartes, Ecriture } from "./lignes";

type Donnees = Pick<DonneesCartes, "decks" | "notes" | "cards" | "index">;

function cartesDatees(
  donnees: Donnees,
  deckId: string | null | undefined,
): { carte: CardRow; due: number }[] {
  const resultat: { carte: CardRow; due: number }[] = [];
  parcourirLaPortee(donnees, { deckId }, (carte) => {
    if (carte.suspended === true || carte.state === "new") return;
    const due = instant(carte.due);
    if (!Number.isNaN(due)) resultat.push({ carte, due });
  });
  return resultat;
}

function nouvelleEcheance(carte: CardRow, due: Date): Ecriture {
  return { kind: "put", table: "cards", id: carte.id, patch: { due: due.toISOString() } };
}

// The oldest share stays due now; each later share moves one more day, at the
// same local time of day.
export function etalerLeRetardEcritures(
  donnees: Donnees,
  portee: { deckId?: string | null },
  jours: number,
  maintenant: Date,
): Ecriture[] {
  const n = Math.max(1, Math.round(Number.isFinite(jours) ? jours : 1));
  const maintenantMs = maintenant.getTime();
  const enRetard = cartesDatees(donnees, portee.deckId)
    .filter(({ due }) => due <= maintenantMs)
    .sort((a, b) => a.due - b.due);
  const parJour = Math.ceil(enRetard.length / n);
  return enRetard.map(({ carte }, k) =>
    nouvelleEcheance(carte, ajouterJoursLocaux(maintenant, Math.floor(k / parJour))),
  );
}

export function reporterEcheancesEcritures(
  donnees: Donnees,
  portee: { deckId?: string | null },
  jours: number,
): Ecriture[] {
  const decalage = Math.round(Number.isFinite(jours) ? jours : 0);
  if (decalage === 0) return [];
  return cartesDatees(donnees, portee.deckId).map(({ carte, due }) =>
    nouvelleEcheance(carte, ajouterJoursLocaux(new Date(due), decalage)),
  );
}
