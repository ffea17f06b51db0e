// A failure as one line of text: the host rejects with plain strings, the
// interface throws errors.

export function texteDErreur(raison: unknown): string {
  if (typeof raison === "string") return raison;
  if (raison instanceof Error) return raison.message;
  return String(raison);
}
