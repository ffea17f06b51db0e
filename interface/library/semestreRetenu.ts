// The semester the library opened last: the « Cours » navigation goes back
// to it.

import { ecrireReglage, lireReglage } from "../hote/reglagesLocaux";

const CLE = "vantrel.lastSemester";

export function lastSemesterId(): string | null {
  const id = lireReglage(CLE);
  return id && id.trim() !== "" ? id : null;
}

export function retenirSemestre(id: string): void {
  if (lastSemesterId() !== id) ecrireReglage(CLE, id);
}

export function oublierSemestre(): void {
  ecrireReglage(CLE, null);
}

// Where « Cours » leads.
export function entreeDuCours(): string {
  const id = lastSemesterId();
  return id ? `/library/semestre/${encodeURIComponent(id)}` : "/library";
}
