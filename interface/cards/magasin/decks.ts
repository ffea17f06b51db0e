// Decks for the screens: summaries with their counters, creation, renaming,
// filing, badges, order and deletion.

import { removeDeckCascade } from "../../store/cascades";
import type { Row } from "../../store/catalogue";
import { vivantes, writeRow, type Patch } from "../../store/ecriture";
import { nouvelId } from "../../store/identifiants";
import { reordonnerLignes } from "../../library/arbreDesCours";
import { comptesDesDecks, comptesVides, matiereDuDeck, type Comptes } from "./comptesDeCartes";
import { ecrireSiVivante, OK, parId, parPosition, texteOuNul, type Ok } from "../../store/lectures";

export interface ResumeDeck {
  id: string;
  name: string;
  chapterId: string | null;
  subjectId: string | null;
  badge: string | null;
  badgeCouleur: string | null;
  total: number;
  due: number;
  fresh: number;
}

function resume(deck: Row, chapitres: ReadonlyMap<string, Row>, comptes: Readonly<Comptes>): ResumeDeck {
  return {
    id: deck.id,
    name: typeof deck.name === "string" ? deck.name : "",
    chapterId: texteOuNul(deck.chapter_id),
    subjectId: matiereDuDeck(deck, chapitres),
    badge: texteOuNul(deck.badge),
    badgeCouleur: texteOuNul(deck.badge_couleur),
    total: comptes.total,
    due: comptes.due,
    fresh: comptes.fresh,
  };
}

export async function listDecks(): Promise<{ decks: ResumeDeck[] }> {
  const { parDeck } = comptesDesDecks(Date.now());
  const chapitres = parId("chapters");
  return {
    decks: parPosition(vivantes("decks")).map((deck) =>
      resume(deck, chapitres, parDeck.get(deck.id) ?? comptesVides()),
    ),
  };
}

export async function createDeck(name: string, chapterId: string | null = null): Promise<ResumeDeck> {
  const deck = await writeRow("decks", nouvelId(), {
    name,
    chapter_id: chapterId,
    subject_id: null,
    badge: null,
    badge_couleur: null,
  });
  return resume(deck, new Map(), comptesVides());
}

export async function renameDeck(id: string, name: string): Promise<Ok> {
  await ecrireSiVivante("decks", id, { name });
  return OK;
}

export interface ChangementsDeck {
  name?: string;
  subjectId?: string | null;
  chapterId?: string | null;
  badge?: string | null;
  badgeCouleur?: string | null;
}

const videEnNul = (valeur: string | null) => (valeur === null || valeur === "" ? null : valeur);

export async function updateDeck(id: string, changements: ChangementsDeck): Promise<Ok> {
  const patch: Patch = {};
  if (changements.name !== undefined) patch.name = changements.name;
  if (changements.subjectId !== undefined) patch.subject_id = changements.subjectId;
  if (changements.chapterId !== undefined) patch.chapter_id = changements.chapterId;
  if (changements.badge !== undefined) patch.badge = videEnNul(changements.badge?.trim() ?? null);
  if (changements.badgeCouleur !== undefined) patch.badge_couleur = videEnNul(changements.badgeCouleur);
  if (Object.keys(patch).length > 0) await ecrireSiVivante("decks", id, patch);
  return OK;
}

export const reorderDecks = (ids: readonly string[]) => reordonnerLignes("decks", ids);

export async function deleteDeck(id: string): Promise<Ok> {
  await removeDeckCascade(String(id));
  return OK;
}
