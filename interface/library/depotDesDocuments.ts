// Where a document dragged on the subject page lands: dropped on another
// group's card it moves there; dropped on a document of its own group (or,
// unfiled, on another unfiled one) it takes that document's place. The
// screen shows the outcome at once with `apresLeDepot`, then reads again.

import { deplacer } from "./arbreAffiche";

export interface DocumentsPlaces<D extends { id: string }> {
  parGroupe: Record<string, D[]>;
  nonClasses: D[];
}

// Where the pointer was let go: a document (with the group it is listed
// in, null when unfiled) or a group's card.
export type CibleDuDepot = { documentId: string; groupe: string | null } | { groupe: string };

export type IssueDuDepot =
  | { genre: "ranger"; documentId: string; chapterId: string }
  | { genre: "reordonner"; chapterId: string | null; ids: string[] };

function groupeDe<D extends { id: string }>(
  place: DocumentsPlaces<D>,
  id: string,
): string | null | undefined {
  if (place.nonClasses.some((d) => d.id === id)) return null;
  for (const [groupe, documents] of Object.entries(place.parGroupe))
    if (documents.some((d) => d.id === id)) return groupe;
  return undefined;
}

const liste = <D extends { id: string }>(place: DocumentsPlaces<D>, groupe: string | null) =>
  groupe === null ? place.nonClasses : (place.parGroupe[groupe] ?? []);

export function issueDuDepot<D extends { id: string }>(
  place: DocumentsPlaces<D>,
  documentId: string,
  cible: CibleDuDepot,
): IssueDuDepot | null {
  const depart = groupeDe(place, documentId);
  if (depart === undefined) return null;
  const arrivee = cible.groupe;
  if (arrivee !== depart) {
    // Only a group takes a document in: nothing is unfiled by a drop.
    return arrivee === null ? null : { genre: "ranger", documentId, chapterId: arrivee };
  }
  if (!("documentId" in cible) || cible.documentId === documentId) return null;
  const ids = liste(place, depart).map((d) => d.id);
  const vers = ids.indexOf(cible.documentId);
  if (vers < 0) return null;
  return { genre: "reordonner", chapterId: depart, ids: deplacer(ids, documentId, vers) };
}

export function apresLeDepot<D extends { id: string }>(
  place: DocumentsPlaces<D>,
  issue: IssueDuDepot,
): DocumentsPlaces<D> {
  if (issue.genre === "reordonner") {
    const parId = new Map(liste(place, issue.chapterId).map((d) => [d.id, d]));
    const ordonnes = issue.ids.flatMap((id) => parId.get(id) ?? []);
    return issue.chapterId === null
      ? { ...place, nonClasses: ordonnes }
      : { ...place, parGroupe: { ...place.parGroupe, [issue.chapterId]: ordonnes } };
  }
  const depart = groupeDe(place, issue.documentId);
  const document =
    depart === undefined ? undefined : liste(place, depart).find((d) => d.id === issue.documentId);
  if (depart === undefined || !document) return place;
  const sans = (documents: D[]) => documents.filter((d) => d.id !== issue.documentId);
  const parGroupe = Object.fromEntries(Object.entries(place.parGroupe).map(([g, docs]) => [g, sans(docs)]));
  parGroupe[issue.chapterId] = [...(parGroupe[issue.chapterId] ?? []), document];
  return { parGroupe, nonClasses: depart === null ? sans(place.nonClasses) : place.nonClasses };
}
