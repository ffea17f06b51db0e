// The buffer: operations recorded on this device and not yet written to the
// journal, in recording order, with the ones still to be checked against
// clocks that other windows may have stored meanwhile.

import { cleDOperation } from "./fusion";
import type { HorlogeLogique } from "./horlogeLogique";
import type { Horloges } from "./horloges";
import { jsonCanonique } from "./jsonCanonique";
import type { Ligne, Operation, OperationPut, WriteOp } from "./operations";
import { ligneAuVersion, versionDeLigne } from "./versions";

export interface ReestampillageContexte {
  // The highest time other windows stored for the key.
  borneAutres(cle: string): number;
  // This engine's own clock for the key: a put must come after a deletion
  // already known here.
  horlogeLocale(cle: string): number;
  horloge: HorlogeLogique;
  horloges: Horloges;
  ligne(table: string, id: string): Ligne | undefined;
}

export class Tampon {
  private ops: Operation[] = [];
  private readonly marques = new Set<Operation>();

  get taille(): number {
    return this.ops.length;
  }

  get aDesMarques(): boolean {
    return this.marques.size > 0;
  }

  contenu(): readonly Operation[] {
    return this.ops;
  }

  ajouter(op: Operation, marquer: boolean): void {
    this.ops.push(op);
    if (marquer) this.marques.add(op);
  }

  mettreDevant(ops: readonly Operation[]): void {
    this.ops = [...ops, ...this.ops];
  }

  prendreTout(): Operation[] {
    const pris = this.ops;
    this.ops = [];
    this.marques.clear();
    return pris;
  }

  // Moves each marked operation after everything known for its key: the
  // bound given by the context and the previous buffered operation on the same
  // key. A put is moved only while the store still holds exactly its row, and
  // that row is then rewritten with the new version (returned, to be applied
  // to the store) so that this device keeps what the others will keep.
  reestampiller(ctx: ReestampillageContexte): WriteOp[] {
    if (this.marques.size === 0) return [];
    const reecritures: WriteOp[] = [];
    const derniers = new Map<string, number>();
    this.ops = this.ops.map((op) => {
      const cle = cleDOperation(op);
      let resultat = op;
      if (this.marques.has(op)) {
        let p = Math.max(ctx.borneAutres(cle), derniers.get(cle) ?? 0);
        if (op.t === "put") {
          p = Math.max(p, ctx.horlogeLocale(cle));
          resultat = this.reestampillerPut(op, p, ctx, reecritures);
        } else if (op.at <= p) {
          const at = ctx.horloge.ticApres(p);
          resultat = { ...op, at };
          ctx.horloges.lever(cle, at);
        }
      }
      derniers.set(cle, Math.max(derniers.get(cle) ?? 0, resultat.at));
      return resultat;
    });
    this.marques.clear();
    return reecritures;
  }

  // Moved only while the store still holds exactly this row; otherwise a
  // later write of the store supersedes it and travels on its own.
  private reestampillerPut(
    op: OperationPut,
    p: number,
    ctx: ReestampillageContexte,
    reecritures: WriteOp[],
  ): OperationPut {
    if (op.at > p && versionDeLigne(op.row) === op.at) return op;
    const courante = ctx.ligne(op.table, String(op.row.id));
    if (courante === undefined || jsonCanonique(courante) !== jsonCanonique(op.row)) return op;
    const at = op.at <= p ? ctx.horloge.ticApres(p) : op.at;
    const row = ligneAuVersion(op.row, at);
    reecritures.push({ kind: "put", table: op.table, row });
    return { ...op, row, at };
  }
}
