// Writes handed to the journal hook whose journal entry is not known to be
// stored yet. Each batch of rows carries, in the same transaction, the list
// of its writes under a `_meta` entry of its own, and the index of the
// entries still waiting; the hook's confirmation clears them. A stop between
// the two leaves the rows and their entry together, and the next journal
// hook receives them again: no row reaches the database without its way to
// the journal.

import type { Row, Valeur } from "./catalogue";
import type { MetaAEcrire, StoreBackend, WriteOp } from "./backend";

export const CLE_A_REMETTRE = "journal.aRemettre";
export const cleDeLEntree = (id: string): string => `${CLE_A_REMETTRE}.${id}`;

// The writes given to the hook in one call, and the entries that carry them.
export interface Lot {
  readonly backend: StoreBackend;
  confirme: boolean;
  readonly entrees: string[];
}

function listeDIds(valeur: Valeur | undefined): string[] {
  return Array.isArray(valeur) ? valeur.filter((id): id is string => typeof id === "string") : [];
}

// The writes as they were stored; anything else is left out.
function listeDOps(valeur: Valeur | undefined): WriteOp[] {
  if (!Array.isArray(valeur)) return [];
  const ops: WriteOp[] = [];
  for (const brute of valeur) {
    if (typeof brute !== "object" || brute === null || Array.isArray(brute)) continue;
    const { kind, table, row, id } = brute;
    if (typeof table !== "string") continue;
    if (kind === "put" && typeof row === "object" && row !== null && !Array.isArray(row) && "id" in row)
      ops.push({ kind, table, row: row as Row });
    else if (kind === "delete" && typeof id === "string") ops.push(brute as unknown as WriteOp);
  }
  return ops;
}

// A row's content, apart from its version, in one form whatever the order
// of its columns; a null column and a missing one alike.
function contenu(valeur: unknown): string {
  if (Array.isArray(valeur)) return `[${valeur.map(contenu).join(",")}]`;
  if (typeof valeur === "object" && valeur !== null) {
    const cles = Object.keys(valeur)
      .filter((cle) => (valeur as Record<string, unknown>)[cle] != null)
      .sort();
    return `{${cles.map((cle) => `${JSON.stringify(cle)}:${contenu((valeur as Record<string, unknown>)[cle])}`).join(",")}}`;
  }
  return JSON.stringify(valeur ?? null);
}

const sansVersion = (ligne: Readonly<Record<string, unknown>>) => contenu({ ...ligne, updated_at: null });

function version(valeur: unknown): number {
  const ms = typeof valeur === "string" ? Date.parse(valeur) : Number.NaN;
  return Number.isFinite(ms) ? ms : 0;
}

type Ligne = Readonly<Record<string, unknown>>;
// (Shaped loosely, so that the device link's simulation judges its own rows
// by the same rule.)
type EcritureLaissee<L extends Ligne> =
  { kind: "put"; table: string; row: L } | { kind: "delete"; table: string; id: string; vu?: string };

// A write left from before a stop, as it is to be handed over again, or null
// when it no longer describes the data. A deletion: while the row is absent.
// A put: while memory holds its content, at its version or a later one (the
// engine may have moved the row to a later version before the stop), and
// then with the row memory holds. A later change of the content travels on
// its own, and handing an older one again would undo it on the other devices.
export function aRemettre<L extends Ligne>(
  op: EcritureLaissee<L>,
  ligne: (table: string, id: string) => L | undefined,
): EcritureLaissee<L> | null {
  if (op.kind === "delete") return ligne(op.table, op.id) === undefined ? op : null;
  const actuelle = ligne(op.table, String(op.row.id));
  if (actuelle === undefined || version(actuelle.updated_at) < version(op.row.updated_at)) return null;
  return sansVersion(actuelle) === sansVersion(op.row) ? { ...op, row: actuelle } : null;
}

export class EcrituresARemettre {
  // Entries in the database, not confirmed yet, in the order they were made.
  private readonly enBase = new Set<string>();
  private suivante = 0;

  constructor(private readonly origine: string) {}

  nouveauLot(backend: StoreBackend, entrees: readonly string[] = []): Lot {
    for (const id of entrees) this.enBase.add(id);
    return { backend, confirme: false, entrees: [...entrees] };
  }

  // What a batch carrying `ops` of `lot` stores beside them: nothing once
  // the hook confirmed. Made when the batch is sent, so that the index each
  // batch stores is the latest.
  pourUnLot(lot: Lot, ops: readonly WriteOp[]): MetaAEcrire[] {
    if (lot.confirme) return [];
    const id = `${this.origine}-${++this.suivante}`;
    lot.entrees.push(id);
    this.enBase.add(id);
    return [
      { cle: cleDeLEntree(id), valeur: ops as unknown as Valeur },
      { cle: CLE_A_REMETTRE, valeur: [...this.enBase] },
    ];
  }

  // The batch that carried them failed: the entries are not in the database.
  oublier(meta: readonly MetaAEcrire[]): void {
    for (const { cle } of meta)
      if (cle !== CLE_A_REMETTRE) this.enBase.delete(cle.slice(CLE_A_REMETTRE.length + 1));
  }

  // What clears the lot's entries once the hook confirmed (nothing when none
  // was stored).
  effacer(lot: Lot): MetaAEcrire[] {
    const entrees = lot.entrees.splice(0);
    if (entrees.length === 0) return [];
    for (const id of entrees) this.enBase.delete(id);
    return [
      ...entrees.map((id) => ({ cle: cleDeLEntree(id), valeur: undefined })),
      { cle: CLE_A_REMETTRE, valeur: [...this.enBase] },
    ];
  }
}

// The entries a stop left in the database, and their writes in order.
export async function entreesLaissees(backend: StoreBackend): Promise<{ ids: string[]; ops: WriteOp[] }> {
  const ids = listeDIds(await backend.getMeta(CLE_A_REMETTRE));
  const ops: WriteOp[] = [];
  for (const id of ids) ops.push(...listeDOps(await backend.getMeta(cleDeLEntree(id))));
  return { ids, ops };
}
