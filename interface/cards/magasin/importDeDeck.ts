// A parsed deck written into the store: a new deck named apart from the
// others, its notes cleaned and checked (the rejected ones counted by
// reason), their images stored under new keys, their cards with the
// scheduling the file carried.

import { enMasse, vivantes, writeRow } from "../../store/ecriture";
import { nouvelId } from "../../store/identifiants";
import { position } from "../../store/lectures";
import { nouvelleCleImage } from "../notes/media";
import { poserImage } from "../notes/magasinImages";
import { sanitiseCardHtml } from "../notes/sanitise";
import { templateIndexesFor } from "../notes/templates";
import { colonnesDeCarte, colonnesDeRevision, revisionsDe } from "../fichiers/cartesImportees";
import type { BilanDImport, DeckLu, PlanificationLue } from "../fichiers/deckLu";
import {
  nomDeDeckLibre,
  preparerNote,
  type Nettoyeur,
  type NotePreparee,
} from "../fichiers/preparationDImport";
import type { Valeur } from "../../store/catalogue";

export type Avancee = (fait: number, total: number) => void;

export async function importParsedDeck(
  deck: DeckLu,
  surAvancee: Avancee = () => undefined,
  nettoyer: Nettoyeur = sanitiseCardHtml,
): Promise<BilanDImport> {
  const maintenant = new Date();
  const iso = maintenant.toISOString();
  const decks = vivantes("decks");
  const nom = nomDeDeckLibre(
    deck.name,
    new Set(decks.map((d) => String(d.name ?? ""))),
    maintenant.getTime(),
  );
  const rang = decks.reduce((plus, d) => Math.max(plus, position(d)), -1) + 1;

  // Keys are given lazily: only images of kept notes are stored.
  const cles = new Map<string, string>();
  const cleDe = (nomDeMedia: string) => {
    const media = deck.media.get(nomDeMedia);
    if (!media) return undefined;
    let cle = cles.get(nomDeMedia);
    if (cle === undefined) cles.set(nomDeMedia, (cle = nouvelleCleImage(media.mime)));
    return cle;
  };
  const ecartees = new Map<string, number>();
  const gardees: { prete: Extract<NotePreparee, { ok: true }>; scheduling: PlanificationLue[] }[] = [];
  const aStocker = new Set<string>();
  for (const note of deck.notes) {
    const prete = preparerNote(note, cleDe, nettoyer);
    if (!prete.ok) {
      ecartees.set(prete.raison, (ecartees.get(prete.raison) ?? 0) + 1);
      continue;
    }
    for (const image of prete.images) aStocker.add(image);
    gardees.push({ prete, scheduling: note.scheduling ?? [] });
  }
  for (const nomDeMedia of aStocker) {
    const media = deck.media.get(nomDeMedia)!;
    await poserImage(cles.get(nomDeMedia)!, new Uint8Array(media.bytes), media.mime);
  }

  const deckId = nouvelId();
  const bilan: BilanDImport = {
    deckId,
    deckName: nom,
    notes: 0,
    cards: 0,
    media: aStocker.size,
    mediaManquants: [...deck.mediaManquants],
    cartesEtudiees: 0,
    revisions: 0,
    skipped: [...ecartees].map(([reason, count]) => ({ reason, count })),
  };
  await enMasse(async () => {
    await writeRow("decks", deckId, {
      name: nom,
      chapter_id: null,
      subject_id: null,
      badge: null,
      badge_couleur: null,
      is_dynamic: false,
      position: rang,
    });
    for (const { prete, scheduling } of gardees) {
      const noteId = nouvelId();
      await writeRow("notes", noteId, {
        deck_id: deckId,
        type: prete.type,
        fields: prete.fields as Valeur,
        source_document_id: null,
        source_chunk_id: null,
        notion_id: null,
        ai_generated: false,
        created_at: iso,
      });
      const indexes = templateIndexesFor(prete.type, prete.fields);
      for (const [k, templateIndex] of (indexes.length > 0 ? indexes : [0]).entries()) {
        const carteId = nouvelId();
        const colonnes = colonnesDeCarte(scheduling[k], maintenant);
        await writeRow("cards", carteId, {
          note_id: noteId,
          template_index: templateIndex,
          ...(colonnes as Record<string, Valeur>),
          is_leech: false,
          created_at: iso,
        });
        bilan.cards += 1;
        if (colonnes.state !== "new") bilan.cartesEtudiees += 1;
        for (const revision of revisionsDe(scheduling[k])) {
          const ligne = colonnesDeRevision(revision, carteId);
          if (ligne === null) continue;
          await writeRow("review_logs", nouvelId(), ligne as Record<string, Valeur>);
          bilan.revisions += 1;
        }
      }
      bilan.notes += 1;
      surAvancee(bilan.notes, gardees.length);
    }
  });
  return bilan;
}
