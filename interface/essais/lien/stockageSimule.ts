// A device's durable storage (rows and meta), and the handles one run of the
// program holds on it. A handle can be told to crash at its n-th persistence
// step: it then fails that step and every call after it, as a process that
// stopped would, while the storage keeps exactly what was persisted.

import { BaseEnMemoire } from "../../link/baseEnMemoire";
import type { BaseLien, CatalogueLien, TransportJournal } from "../../link/contrats";
import type { Ligne, ValeurJson, WriteOp } from "../../link/operations";
import type { DossierJournal } from "./dossierJournal";

export class Arret extends Error {
  constructor() {
    super("arrêt simulé");
  }
}

export class Panne {
  morte = false;
  // Persistence steps left before the crash; null: no crash planned.
  dans: number | null = null;
  // Draws how much of a crashing batch of row writes still lands.
  partiel: () => number = () => 0;

  verifier(): void {
    if (this.morte) throw new Arret();
  }

  etape(): void {
    this.verifier();
    if (this.dans !== null && --this.dans <= 0) {
      this.morte = true;
      throw new Arret();
    }
  }
}

export class PoigneeBase implements BaseLien {
  modifierMetaBrut?: BaseLien["modifierMetaBrut"];

  // `lectureModification`: offer the read-modify-write of meta values, as the
  // local store does; without it merged values are written whole.
  constructor(
    readonly stockage: BaseEnMemoire,
    readonly panne: Panne,
    lectureModification = true,
  ) {
    if (lectureModification) {
      this.modifierMetaBrut = async (cle, modifier) => {
        this.panne.etape();
        await this.stockage.setMetaBrut(cle, modifier(structuredClone(this.stockage.lireMeta(cle))));
      };
    }
  }

  ligne(table: string, id: string): Ligne | undefined {
    return this.stockage.ligne(table, id);
  }

  lignes(table: string): Iterable<Ligne> {
    return [...this.stockage.lignes(table)];
  }

  async appliquer(ops: readonly WriteOp[]): Promise<void> {
    const dejaMorte = this.panne.morte;
    try {
      this.panne.etape();
    } catch (arret) {
      // Written in slices: a crash may leave the first ones in place.
      if (!dejaMorte) {
        this.stockage.appliquerEnMemoire(ops.slice(0, Math.floor(this.panne.partiel() * ops.length)));
      }
      throw arret;
    }
    this.stockage.appliquerEnMemoire(ops);
  }

  async getMeta(cle: string): Promise<ValeurJson | undefined> {
    this.panne.verifier();
    return structuredClone(this.stockage.lireMeta(cle));
  }

  async setMetaBrut(cle: string, valeur: ValeurJson | undefined): Promise<void> {
    this.panne.etape();
    await this.stockage.setMetaBrut(cle, valeur);
  }
}

export function transportAvecPanne(
  dossier: DossierJournal,
  appareil: string,
  panne: Panne,
): TransportJournal {
  return dossier.transport(appareil, {
    avantEcriture: () => panne.etape(),
    avantLecture: () => panne.verifier(),
  });
}

export function nouveauStockage(catalogue: CatalogueLien): BaseEnMemoire {
  return new BaseEnMemoire(catalogue);
}
