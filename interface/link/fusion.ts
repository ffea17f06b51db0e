// The merge rule: last writer wins, with deletion clocks and a tie-break on
// canonical content, so that every device reaches the same state whatever
// order the packets arrive in.

import { cleEntree, cleLigne } from "./horloges";
import { canoniquementPlusGrand } from "./jsonCanonique";
import { appliquerEntrees, META_JOURNALISEES, valeurDEntree, type Entree } from "./metaJournalisee";
import type { Ligne, Operation, ValeurJson, WriteOp } from "./operations";
import { versionDeLigne } from "./versions";

export interface EtatAvantFusion {
  ligne(table: string, id: string): Ligne | undefined;
  horloge(cle: string): number;
  // The stored value of every meta key the packet names.
  meta: ReadonlyMap<string, ValeurJson | undefined>;
}

export interface ResultatFusion {
  ecritures: WriteOp[];
  // Kept entries of each meta key, and the value they make from the stored one.
  entrees: Map<string, Entree[]>;
  metas: Map<string, ValeurJson>;
  horloges: Map<string, number>;
  // Kept row writes plus kept meta entries.
  appliquees: number;
}

export function cleDOperation(op: Operation): string {
  return op.t === "meta"
    ? cleEntree(op.cle, op.entree)
    : cleLigne(op.table, op.t === "put" ? String(op.row.id) : op.id);
}

// Operations must have passed `operationAdmise`.
export function fusionnerPaquet(ops: readonly Operation[], etat: EtatAvantFusion): ResultatFusion {
  const horloges = new Map<string, number>();
  const horloge = (cle: string) => horloges.get(cle) ?? etat.horloge(cle);
  const lignes = new Map<string, Ligne | null>();
  const ecritures = new Map<string, WriteOp>();
  const entrees = new Map<string, Map<string, Entree>>();

  const ligneCourante = (table: string, id: string, cle: string): Ligne | undefined => {
    const touchee = lignes.get(cle);
    if (touchee !== undefined) return touchee ?? undefined;
    return etat.ligne(table, id);
  };

  const triees = [...ops].sort((a, b) => a.at - b.at);
  for (const op of triees) {
    if (op.t === "meta") {
      const genre = META_JOURNALISEES.get(op.cle);
      if (!genre) continue;
      const cle = cleEntree(op.cle, op.entree);
      const v = horloge(cle);
      if (op.at < v) continue;
      if (op.at === v) {
        const decidee = entrees.get(op.cle)?.get(op.entree);
        const courante = decidee ? decidee.valeur : valeurDEntree(genre, etat.meta.get(op.cle), op.entree);
        if (!canoniquementPlusGrand(op.valeur, courante)) continue;
      }
      horloges.set(cle, op.at);
      let parCle = entrees.get(op.cle);
      if (!parCle) entrees.set(op.cle, (parCle = new Map()));
      parCle.delete(op.entree);
      parCle.set(op.entree, { entree: op.entree, valeur: op.valeur });
      continue;
    }
    const id = op.t === "put" ? String(op.row.id) : op.id;
    const cle = cleLigne(op.table, id);
    const r = ligneCourante(op.table, id, cle);
    const g = r === undefined ? 0 : (versionDeLigne(r) ?? 0);
    if (op.t === "put") {
      if (op.at <= horloge(cle)) continue;
      if (r !== undefined && op.at < g) continue;
      if (r !== undefined && op.at === g && !canoniquementPlusGrand(op.row, r)) continue;
      lignes.set(cle, op.row);
      ecritures.set(cle, { kind: "put", table: op.table, row: op.row });
    } else {
      if (r !== undefined && op.at < g) continue;
      if (op.at > horloge(cle)) horloges.set(cle, op.at);
      if (r !== undefined) {
        lignes.set(cle, null);
        ecritures.set(cle, { kind: "delete", table: op.table, id });
      }
    }
  }

  const metas = new Map<string, ValeurJson>();
  const gardees = new Map<string, Entree[]>();
  let entreesGardees = 0;
  for (const [cle, parEntree] of entrees) {
    const genre = META_JOURNALISEES.get(cle);
    if (!genre) continue;
    entreesGardees += parEntree.size;
    gardees.set(cle, [...parEntree.values()]);
    metas.set(cle, appliquerEntrees(genre, etat.meta.get(cle), [...parEntree.values()]));
  }
  return {
    ecritures: [...ecritures.values()],
    entrees: gardees,
    metas,
    horloges,
    appliquees: ecritures.size + entreesGardees,
  };
}

// Which of two operations on the same key the merge keeps, whichever arrives
// first: the later time; at equal times a deletion over a put, and between
// two puts or two meta changes the greater canonical content. Null when the
// two are equivalent.
export function lEmporte(a: Operation, b: Operation): Operation | null {
  if (a.at !== b.at) return a.at > b.at ? a : b;
  if (a.t === "del" || b.t === "del") return a.t === "del" && b.t === "del" ? null : a.t === "del" ? a : b;
  const contenu = (op: Operation) => (op.t === "put" ? op.row : op.t === "meta" ? op.valeur : null);
  if (canoniquementPlusGrand(contenu(a), contenu(b))) return a;
  if (canoniquementPlusGrand(contenu(b), contenu(a))) return b;
  return null;
}
