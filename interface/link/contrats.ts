// What the engine needs from the outside: a place to keep journal files
// (transport), the local data it merges into (base), and the list of tables
// and columns a packet may name (catalogue). The engine knows nothing else of
// the host, iCloud or the store.

import type { JournalAppareil } from "../hote/commandesHote";
import type { Ligne, ValeurJson, WriteOp } from "./operations";

// The host's journal listing, as its journal commands answer it.
export type { FichierJournal, JournalAppareil } from "../hote/commandesHote";

// Shaped like the host's journal commands.
export interface TransportJournal {
  lister(): Promise<JournalAppareil[]>;
  // Fails with a text holding "ICLOUD_EN_TELECHARGEMENT" while the file is
  // still arriving.
  lire(appareil: string, nom: string): Promise<string>;
  ecrire(appareil: string, nom: string, texte: string): Promise<void>;
  supprimer(appareil: string, noms: string[]): Promise<number>;
  // Changes whenever another device's journal gains or loses a file.
  empreinte(moi?: string): Promise<string>;
}

export interface BaseLien {
  // Read synchronously from memory: a merge decides on the rows it reads and
  // hands its writes to `appliquer` without yielding in between, so a local
  // write cannot slip between the two.
  ligne(table: string, id: string): Ligne | undefined;
  lignes(table: string): Iterable<Ligne>;
  // When offered: resolves once `ligne` and `lignes` give every row (the
  // local data is not being reloaded), and fails when this base's data is
  // no longer the one open. The engine awaits it just before each step that
  // decides on the rows, so that none decides on a half-loaded table.
  pret?(): Promise<void>;
  // Applies writes that came from another device (never journalled again).
  // The in-memory rows must change before the returned promise first yields.
  appliquer(ops: readonly WriteOp[]): Promise<void>;
  getMeta(cle: string): Promise<ValeurJson | undefined>;
  // Stores a meta value without journalling it.
  setMetaBrut(cle: string, valeur: ValeurJson | undefined): Promise<void>;
  // When offered: rewrites a meta value from its current one, in the same
  // turn as the store's own meta writes of that key, without journalling it.
  // Merged entries then land on the value as it is, not as it was read, so a
  // local change made meanwhile to another entry is kept.
  modifierMetaBrut?(
    cle: string,
    modifier: (actuelle: ValeurJson | undefined) => ValeurJson,
  ): Promise<unknown>;
}

// Table name → every column a row of it may carry (id and bookkeeping
// columns included), in catalogue order.
export type CatalogueLien = ReadonlyMap<string, ReadonlySet<string>>;

const COLONNES_DE_SUIVI = ["updated_at", "deleted_at", "row_version"] as const;

export function catalogueLien(tables: Iterable<{ table: string; cols: readonly string[] }>): CatalogueLien {
  const catalogue = new Map<string, ReadonlySet<string>>();
  for (const { table, cols } of tables) {
    catalogue.set(table, new Set(["id", ...cols, ...COLONNES_DE_SUIVI]));
  }
  return catalogue;
}
