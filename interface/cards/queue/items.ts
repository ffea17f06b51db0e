// What the review screen receives for each card of the queue.

import { vivante, type DonneesCartes } from "../lignes";
import { previewDues, type Grade } from "../scheduler";
import { studySettingsFor } from "../settings";
import { lireChamps, type NoteFields } from "../notes/types";
import type { Candidat } from "./candidates";

export interface QueueItem {
  cardId: string;
  templateIndex: number;
  noteId: string;
  noteType: string;
  fields: NoteFields;
  preview: Record<Grade, string>;
  badge?: string;
  badgeCouleur?: string | null;
}

export function queueItems(
  donnees: Pick<DonneesCartes, "decks" | "study_config">,
  liste: readonly Candidat[],
  maintenant: Date,
): QueueItem[] {
  const retentions = new Map<string, number>();
  const retentionDe = (deckId: string | null): number => {
    const cle = deckId ?? "";
    let r = retentions.get(cle);
    if (r === undefined) {
      r = studySettingsFor(donnees, deckId).exigence;
      retentions.set(cle, r);
    }
    return r;
  };
  return liste.map(({ carte, note }) => {
    const deckId = note.deck_id ?? null;
    const item: QueueItem = {
      cardId: carte.id,
      templateIndex: typeof carte.template_index === "number" ? carte.template_index : 0,
      noteId: note.id,
      noteType: typeof note.type === "string" ? note.type : "",
      fields: lireChamps(note.fields),
      preview: previewDues(carte, maintenant, retentionDe(deckId)),
    };
    const deck = vivante(donnees.decks, deckId);
    const badge = typeof deck?.badge === "string" ? deck.badge.trim() : "";
    if (badge !== "") {
      item.badge = badge;
      item.badgeCouleur = deck?.badge_couleur ?? null;
    }
    return item;
  });
}
