// Performance marks around the moments a learner waits on: a session's
// opening, a rating key, a card committed and its first frame. Only the
// latest of each name is kept; the review benchmark reads them.

export type Marque = "revision:ouverture" | "revision:note" | "revision:carte" | "revision:image";

export function marquer(nom: Marque): void {
  if (typeof performance === "undefined" || typeof performance.mark !== "function") return;
  performance.clearMarks(nom);
  performance.mark(nom);
}
