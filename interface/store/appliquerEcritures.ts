// Hands the writes computed by the domain functions to the store: rows
// through `writeRow` and `removeRow`, meta values through `setMeta`, as one
// bulk write (one change event, one database transaction). A single row goes
// as a plain write, which other windows take as it is instead of reloading.

import type { Valeur } from "./catalogue";
import { enMasse, removeRow, writeRow, type Patch } from "./ecriture";
import { localDB } from "./localDB";

// What a function that changes data hands to the store: row writes through
// `writeRow`, deletions through `removeRow`, meta values through `setMeta`.
export type Ecriture =
  | { kind: "put"; table: string; id: string; patch: Record<string, unknown> }
  | { kind: "delete"; table: string; id: string }
  | { kind: "meta"; key: string; value: unknown };

export async function appliquerEcritures(ecritures: readonly Ecriture[]): Promise<void> {
  if (ecritures.length === 0) return;
  const [seule] = ecritures;
  if (ecritures.length === 1 && seule?.kind === "put") {
    await writeRow(seule.table, seule.id, seule.patch as Patch);
    return;
  }
  if (ecritures.length === 1 && seule?.kind === "delete") {
    await removeRow(seule.table, seule.id);
    return;
  }
  const metas: Promise<void>[] = [];
  await enMasse(async () => {
    for (const ecriture of ecritures) {
      switch (ecriture.kind) {
        case "put":
          await writeRow(ecriture.table, ecriture.id, ecriture.patch as Patch);
          break;
        case "delete":
          await removeRow(ecriture.table, ecriture.id);
          break;
        case "meta":
          metas.push(localDB.setMeta(ecriture.key, ecriture.value as Valeur | undefined));
          break;
      }
    }
  });
  await Promise.all(metas);
}
