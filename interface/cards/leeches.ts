// "Cartes maudites": cards forgotten too often, with their story.

import { estVivante, vivante, vivantes, type DonneesCartes, type ReviewLogRow } from "./lignes";
import { notePreviewText } from "./notes/apercu";
import { instant, joursLocauxEntre } from "./temps";
import { aTraduire } from "../src/lib/i18n/traduire";

export interface Passage {
  cle: string;
  le: string;
  note: number | null;
  ecartJours: number | null;
}

export interface Vie {
  passages: Passage[];
  coupes: number;
  prochainJours: number | null;
  total: number;
}

export interface CarteMaudite {
  cardId: string;
  noteId: string;
  deckId: string | null;
  deckNom: string;
  apercu: string;
  oublis: number;
  enPause: boolean;
  vie: Vie;
}

const PASSAGES_MONTRES = 8;
export const DECK_SUPPRIME = aTraduire("(deck supprimé)");

export function vie(
  journaux: readonly ReviewLogRow[],
  due: string | null | undefined,
  maintenant: Date,
): Vie {
  const tries = journaux
    .map((log) => ({ log, t: instant(log.reviewed_at) }))
    .sort((a, b) => (a.t === b.t ? 0 : Number.isNaN(a.t) ? -1 : Number.isNaN(b.t) ? 1 : a.t - b.t));
  const debut = Math.max(0, tries.length - PASSAGES_MONTRES);
  const passages: Passage[] = [];
  for (let i = debut; i < tries.length; i++) {
    const { log, t } = tries[i]!;
    const precedent = i > 0 ? tries[i - 1]!.t : Number.NaN;
    const le = log.reviewed_at ?? "";
    passages.push({
      cle: `${le}#${i}`,
      le,
      note: typeof log.rating === "number" ? log.rating : null,
      ecartJours:
        i === 0 || Number.isNaN(t) || Number.isNaN(precedent)
          ? null
          : Math.max(0, joursLocauxEntre(new Date(precedent), new Date(t))),
    });
  }
  const echeance = instant(due);
  return {
    passages,
    coupes: debut,
    prochainJours: Number.isNaN(echeance) ? null : joursLocauxEntre(maintenant, new Date(echeance)),
    total: tries.length,
  };
}

const collationFrancaise = new Intl.Collator("fr");

export function cartesMaudites(
  donnees: Pick<DonneesCartes, "decks" | "notes" | "cards" | "review_logs" | "index">,
  maintenant: Date,
): CarteMaudite[] {
  const maudites = [...vivantes(donnees.cards)].filter(
    (c) => c.is_leech === true && vivante(donnees.notes, c.note_id) !== undefined,
  );
  const journauxParCarte = new Map<string, ReviewLogRow[]>(maudites.map((c) => [c.id, []]));
  const ranger = (log: ReviewLogRow) => {
    if (estVivante(log) && log.card_id) journauxParCarte.get(log.card_id)?.push(log);
  };
  if (donnees.index) {
    for (const carte of maudites) for (const log of donnees.index.journauxDeLaCarte(carte.id)) ranger(log);
  } else {
    for (const log of donnees.review_logs.values()) ranger(log);
  }
  return maudites
    .map((carte): CarteMaudite => {
      const note = vivante(donnees.notes, carte.note_id)!;
      const deckId = note.deck_id ?? null;
      const nom = vivante(donnees.decks, deckId)?.name;
      return {
        cardId: carte.id,
        noteId: note.id,
        deckId,
        deckNom: typeof nom === "string" ? nom : DECK_SUPPRIME,
        apercu: notePreviewText(note),
        oublis: typeof carte.lapses === "number" ? carte.lapses : 0,
        enPause: carte.suspended === true,
        vie: vie(journauxParCarte.get(carte.id) ?? [], carte.due, maintenant),
      };
    })
    .sort((a, b) => b.oublis - a.oublis || collationFrancaise.compare(a.apercu, b.apercu));
}
