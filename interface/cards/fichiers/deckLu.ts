// What every reader of a deck file hands to the importer, and what the
// importer reports back.

import { aTraduire } from "../../src/lib/i18n/traduire";

export interface RevisionLue {
  rating?: unknown;
  stateBefore?: unknown;
  stability?: unknown;
  difficulty?: unknown;
  elapsedDays?: unknown;
  scheduledDays?: unknown;
  durationMs?: unknown;
  reviewedAt?: unknown;
}

// One card's scheduling as a file carries it; every value is checked when
// the card is written.
export interface PlanificationLue {
  state?: unknown;
  due?: unknown;
  stability?: unknown;
  difficulty?: unknown;
  reps?: unknown;
  lapses?: unknown;
  elapsedDays?: unknown;
  scheduledDays?: unknown;
  lastReview?: unknown;
  suspended?: unknown;
  reviews?: unknown;
}

export interface NoteLue {
  type: string;
  fields: Record<string, unknown>;
  tags: string[];
  scheduling: PlanificationLue[] | null;
}

export interface MediaLu {
  name: string;
  bytes: Uint8Array;
  mime: string;
}

export type SourceDeDeck = "native" | "apkg" | "texte";

export interface DeckLu {
  name: string;
  notes: NoteLue[];
  media: Map<string, MediaLu>;
  // Names of the images referred to but not found.
  mediaManquants: string[];
  source: SourceDeDeck;
}

export interface NotesEcartees {
  reason: string;
  count: number;
}

export interface BilanDImport {
  deckId: string;
  deckName: string;
  notes: number;
  cards: number;
  media: number;
  mediaManquants: string[];
  cartesEtudiees: number;
  revisions: number;
  skipped: NotesEcartees[];
}

// A stored name, like the folder names: written in French in every vault.
export const NOM_PAR_DEFAUT_A_L_IMPORT = aTraduire("Deck importé");

const MIMES: Readonly<Record<string, string>> = {
  png: "image/png",
  jpg: "image/jpeg",
  jpeg: "image/jpeg",
  gif: "image/gif",
  webp: "image/webp",
  svg: "image/svg+xml",
  avif: "image/avif",
};

export function mimeDuNom(nom: string): string {
  const extension = /\.([^./]+)$/.exec(nom)?.[1]?.toLowerCase() ?? "";
  return MIMES[extension] ?? "application/octet-stream";
}
