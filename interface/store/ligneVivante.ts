// A row every reader sees: one that exists and carries no `deleted_at`.
// Deleted rows stay in the tables as tombstones for the device link.

export function estVivante(ligne: object | undefined | null): boolean {
  if (!ligne) return false;
  const supprimee = (ligne as { deleted_at?: unknown }).deleted_at;
  return supprimee === null || supprimee === undefined;
}
