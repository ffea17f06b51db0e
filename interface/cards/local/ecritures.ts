// Sends what a flashcard function decided to write through the store's write
// API: one row on its own, several rows as one bulk write and one change
// event (so they also reach the database as one transaction).

import { enMasse, removeRow, writeRow, type Patch } from "../../store/ecriture";
import { localDB } from "../../store/localDB";
import type { Valeur } from "../../store/catalogue";
import type { Ecriture } from "../lignes";

async function appliquer(ecriture: Ecriture): Promise<void> {
  switch (ecriture.kind) {
    case "put":
      await writeRow(ecriture.table, ecriture.id, ecriture.patch as Patch);
      return;
    case "delete":
      await removeRow(ecriture.table, ecriture.id);
      return;
    case "meta":
      await localDB.setMeta(ecriture.key, ecriture.value as Valeur);
      return;
  }
}

export async function appliquerEcritures(ecritures: readonly Ecriture[]): Promise<void> {
  const [seule] = ecritures;
  if (!seule) return;
  if (ecritures.length === 1 && seule.kind !== "meta") {
    await appliquer(seule);
    return;
  }
  await enMasse(async () => {
    for (const ecriture of ecritures) await appliquer(ecriture);
  });
}
