// Deadline rows as every reader sees them, and the writes that set or remove
// one. Rows come from older data and other devices too, so each column is
// checked before it is trusted.

import { estVivante, nouvelId, type Ecriture, type LigneBase, type Table } from "../lignes";

export type PorteeEcheance = "deck" | "chapitre" | "matiere" | "examen";

export const PORTEES_ECHEANCE: readonly PorteeEcheance[] = ["deck", "chapitre", "matiere", "examen"];

export interface DeckDeadlineRow extends LigneBase {
  deck_id?: unknown;
  due_on?: unknown;
  cible_kind?: unknown;
  cible_id?: unknown;
  created_at?: string | null;
}

export interface EntreeEcheance {
  id: string;
  portee: PorteeEcheance;
  cibleId: string;
  // "YYYY-MM-DD" as stored (its first ten characters).
  date: string;
}

const texteNonVide = (valeur: unknown): string | null =>
  typeof valeur === "string" && valeur !== "" ? valeur : null;

function estPortee(valeur: unknown): valeur is PorteeEcheance {
  return typeof valeur === "string" && (PORTEES_ECHEANCE as readonly string[]).includes(valeur);
}

// A row without a usable kind or target still names its deck when it has
// one: such rows were written before targets existed.
export function entreeDe(ligne: DeckDeadlineRow): EntreeEcheance | null {
  if (!estVivante(ligne) || typeof ligne.due_on !== "string") return null;
  const date = ligne.due_on.slice(0, 10);
  const cible = texteNonVide(ligne.cible_id);
  if (estPortee(ligne.cible_kind) && cible !== null) {
    return { id: ligne.id, portee: ligne.cible_kind, cibleId: cible, date };
  }
  const deck = texteNonVide(ligne.deck_id);
  return deck === null ? null : { id: ligne.id, portee: "deck", cibleId: deck, date };
}

export function listDeadlines(lignes: Table<DeckDeadlineRow>): EntreeEcheance[] {
  const entrees: EntreeEcheance[] = [];
  for (const ligne of lignes.values()) {
    const entree = entreeDe(ligne);
    if (entree) entrees.push(entree);
  }
  return entrees;
}

const plusRecente = (a: DeckDeadlineRow, b: DeckDeadlineRow): boolean =>
  String(a.updated_at ?? "") > String(b.updated_at ?? "") ||
  (String(a.updated_at ?? "") === String(b.updated_at ?? "") && a.id > b.id);

// Rows of one kind and target, the most recently written first. Two devices
// may each have created one before they met.
function lignesDeLaCible(
  lignes: Table<DeckDeadlineRow>,
  portee: PorteeEcheance,
  cible: string,
): DeckDeadlineRow[] {
  const trouvees: DeckDeadlineRow[] = [];
  for (const ligne of lignes.values()) {
    const entree = entreeDe(ligne);
    if (entree && entree.portee === portee && entree.cibleId === cible) trouvees.push(ligne);
  }
  return trouvees.sort((a, b) => (plusRecente(a, b) ? -1 : plusRecente(b, a) ? 1 : 0));
}

// Deck id → date, for the deck tiles and the deck menu. Where a deck still
// has two rows, the one written last speaks.
export function deckDeadlineDates(lignes: Table<DeckDeadlineRow>): Map<string, string> {
  const dates = new Map<string, string>();
  const retenues = new Map<string, DeckDeadlineRow>();
  for (const ligne of lignes.values()) {
    const entree = entreeDe(ligne);
    if (!entree || entree.portee !== "deck") continue;
    const avant = retenues.get(entree.cibleId);
    if (avant && !plusRecente(ligne, avant)) continue;
    retenues.set(entree.cibleId, ligne);
    dates.set(entree.cibleId, entree.date);
  }
  return dates;
}

export function estDateLocale(date: string): boolean {
  const trouve = /^(\d{4})-(\d{2})-(\d{2})$/.exec(date);
  if (!trouve) return false;
  const [annee, mois, jour] = [Number(trouve[1]), Number(trouve[2]), Number(trouve[3])];
  const d = new Date(annee, mois - 1, jour);
  return d.getFullYear() === annee && d.getMonth() === mois - 1 && d.getDate() === jour;
}

// One row per kind and target: the latest is updated in place and any
// duplicate left by another device goes, so the target ends with one date.
export function setDeadlineEcritures(
  lignes: Table<DeckDeadlineRow>,
  portee: PorteeEcheance,
  cible: string,
  date: string,
): Ecriture[] {
  const jour = date.slice(0, 10);
  if (!estDateLocale(jour)) throw new Error(`date butoir illisible : ${date}`);
  const [gardee, ...doublons] = lignesDeLaCible(lignes, portee, cible);
  return [
    {
      kind: "put",
      table: "deck_deadlines",
      id: gardee?.id ?? nouvelId(),
      patch: { deck_id: portee === "deck" ? cible : null, cible_kind: portee, cible_id: cible, due_on: jour },
    },
    ...doublons.map((ligne): Ecriture => ({ kind: "delete", table: "deck_deadlines", id: ligne.id })),
  ];
}

export function removeDeadlineEcritures(
  lignes: Table<DeckDeadlineRow>,
  portee: PorteeEcheance,
  cible: string,
): Ecriture[] {
  return lignesDeLaCible(lignes, portee, cible).map((ligne) => ({
    kind: "delete",
    table: "deck_deadlines",
    id: ligne.id,
  }));
}
