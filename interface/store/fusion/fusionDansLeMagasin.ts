// Merging course-tree nodes in this window's store: every reference to a
// merged id is rewritten, then the merged rows go, then the merge is
// recorded. Made of ordinary writes: an interrupted merge leaves what was
// written, and the next pass redoes the rest.

import { CATALOGUE, fullColumns, type Row, type TableName } from "../catalogue";
import { enMasse, removeRow, vivante, vivantes, writeRow } from "../ecriture";
import { apresLesLignes, isBulkWriting, localDB, repereDesEcritures } from "../localDB";
import {
  TABLES_ARBO,
  TABLES_REUNIES,
  estTableArbo,
  libelleDe,
  parentDe,
  texteDe,
  type TableArbo,
} from "./arborescence";
import { choisirParmi, comparer, genreDeTable, type Niveau } from "./comparaison";
import { enregistrerFusions, fusionsEnregistrees, resoudreFusions } from "./fusionsArbo";
import { colonnesReecrites, type Remplacements } from "./reecriture";

// Only catalogue columns reach the database; anything else on a row is left.
function patchDe(colonnes: ReadonlySet<string>, ligne: Row, remplacements: Remplacements) {
  const changees = colonnesReecrites(ligne, remplacements);
  if (!changees) return null;
  const patch = Object.fromEntries(Object.entries(changees).filter(([colonne]) => colonnes.has(colonne)));
  return Object.keys(patch).length > 0 ? patch : null;
}

// Rows marked deleted are left alone: writing one would bring it back.
async function reecrireLesReferences(
  remplacements: Remplacements,
  saute: (table: string, ligne: Row) => boolean,
): Promise<number> {
  let ecrites = 0;
  for (const entree of CATALOGUE) {
    const table = entree.table as TableName;
    const colonnes = new Set(fullColumns(table));
    for (const ligne of vivantes(table)) {
      if (saute(table, ligne)) continue;
      const patch = patchDe(colonnes, ligne, remplacements);
      if (!patch) continue;
      await writeRow(table, ligne.id, patch);
      ecrites += 1;
    }
  }
  return ecrites;
}

// A pair whose two ids are equal would delete the node it keeps.
function pairesValides(fusions: ReadonlyMap<string, string>): Map<string, string> {
  return new Map([...fusions].filter(([fondu, garde]) => fondu !== garde));
}

export async function remplacerPartout(fusions: ReadonlyMap<string, string>, table: string): Promise<void> {
  const paires = pairesValides(fusions);
  if (paires.size === 0) return;
  await enMasse(async () => {
    await reecrireLesReferences(paires, (t, ligne) => t === table && paires.has(ligne.id));
    for (const fondu of paires.keys())
      if (localDB.getSync(table, fondu) !== undefined) await removeRow(table, fondu);
  });
}

// The record goes to the database only after the rewritten rows: were it
// there alone, the next pass would take the merge for done, and the rows
// still naming the merged ids would be left as they are. When the rows could
// not be written, the merge is not recorded, so a later pass redoes it.
// Inside a caller's bulk the rows go when it ends, and the record after
// them, without this call waiting for it.
async function enregistrerApresLesLignes(paires: ReadonlyMap<string, string>, repere: number) {
  if (paires.size === 0) return;
  const enregistrement = apresLesLignes(repere, () => enregistrerFusions(paires));
  if (!isBulkWriting()) return enregistrement;
  enregistrement.catch((raison) => console.error("[fusion] réunion non enregistrée", raison));
}

export interface Equivalent {
  ligne: Row;
  niveau: Niveau;
}

export function equivalentExistant(
  table: TableArbo,
  parentId: string | null | undefined,
  nom: string,
): Equivalent | null {
  const parent = texteDe(parentId);
  const freres = vivantes(table).filter(
    (ligne) => TABLES_ARBO[table].parent === null || parentDe(table, ligne) === parent,
  );
  const choix = choisirParmi(genreDeTable(table), nom, freres, (ligne) => libelleDe(table, ligne));
  return choix && "un" in choix ? { ligne: choix.un, niveau: choix.niveau } : null;
}

export interface Reunion {
  table: TableArbo;
  garde: string;
  fondu: string;
}
export interface Suggestion {
  table: TableArbo;
  a: Row;
  b: Row;
}
export interface BilanReunion {
  reunis: Reunion[];
  suggestions: Suggestion[];
}

function instantDeCreation(ligne: Row): number {
  const valeur = ligne.created_at;
  const instant = typeof valeur === "string" ? Date.parse(valeur) : Number.NaN;
  return Number.isFinite(instant) ? instant : Number.POSITIVE_INFINITY;
}

function parAnciennete(a: Row, b: Row): number {
  const ecart = instantDeCreation(a) - instantDeCreation(b);
  if (ecart !== 0 && !Number.isNaN(ecart)) return ecart;
  return a.id < b.id ? -1 : a.id > b.id ? 1 : 0;
}

export async function reunirLesEquivalents(): Promise<BilanReunion> {
  const bilan: BilanReunion = { reunis: [], suggestions: [] };
  const fondus = new Set<string>();
  const toutes = new Map<string, string>();
  const repere = repereDesEcritures();
  await enMasse(async () => {
    for (const table of TABLES_REUNIES) {
      const groupes = new Map<string, Row[]>();
      for (const ligne of vivantes(table)) {
        const parent = parentDe(table, ligne);
        groupes.set(parent, [...(groupes.get(parent) ?? []), ligne]);
      }
      const fusions = new Map<string, string>();
      const genre = genreDeTable(table);
      for (const groupe of groupes.values()) {
        groupe.sort(parAnciennete);
        groupe.forEach((ligne, i) => {
          if (fusions.has(ligne.id)) return;
          for (const autre of groupe.slice(i + 1)) {
            if (fusions.has(autre.id)) continue;
            const niveau = comparer(genre, libelleDe(table, ligne), libelleDe(table, autre));
            if (niveau === "egal") {
              fusions.set(autre.id, ligne.id);
              bilan.reunis.push({ table, garde: libelleDe(table, ligne), fondu: libelleDe(table, autre) });
            } else if (niveau === "probable") bilan.suggestions.push({ table, a: ligne, b: autre });
          }
        });
      }
      if (fusions.size === 0) continue;
      for (const [fondu, garde] of fusions) {
        fondus.add(fondu);
        toutes.set(fondu, garde);
      }
      await remplacerPartout(fusions, table);
    }
  });
  await enregistrerApresLesLignes(toutes, repere);
  // A suggestion about a row merged later in the pass has no object left.
  bilan.suggestions = bilan.suggestions.filter(({ a, b }) => !fondus.has(a.id) && !fondus.has(b.id));
  return bilan;
}

// Merges one pair chosen by the user. Answers false, writing nothing, when
// the pair cannot be merged: the same node twice, or a node already gone
// (merging into a missing node would orphan the other's content).
export async function reunirDeux(table: TableArbo, gardeId: string, fonduId: string): Promise<boolean> {
  const garde = String(gardeId);
  const fondu = String(fonduId);
  if (!estTableArbo(table) || garde === fondu) return false;
  if (!vivante(table, garde) || !vivante(table, fondu)) return false;
  const paire = new Map([[fondu, garde]]);
  const repere = repereDesEcritures();
  await remplacerPartout(paire, table);
  await enregistrerApresLesLignes(paire, repere);
  return true;
}

// Rows that another device wrote against merged ids are redirected, and
// merged nodes that another device still had are removed.
export async function suivreLesFusions(): Promise<number> {
  const finales = resoudreFusions(await fusionsEnregistrees());
  if (finales.size === 0) return 0;
  let changees = 0;
  await enMasse(async () => {
    for (const table of Object.keys(TABLES_ARBO))
      for (const ligne of vivantes(table))
        if (finales.has(ligne.id)) {
          await removeRow(table, ligne.id);
          changees += 1;
        }
    changees += await reecrireLesReferences(finales, () => false);
  });
  return changees;
}
