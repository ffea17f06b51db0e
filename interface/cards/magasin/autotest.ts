// Self-tests over this window's store: the draw reads the flashcard tables,
// and the only rows ever written are those of `autotests` — a self-test
// changes no card and adds no review log.

import { drawSelfTest, type ItemAutoTest } from "../autotest/tirage";
import {
  selfTestEcriture,
  selfTestHistory,
  TABLE_AUTOTESTS,
  type AutoTestRow,
  type SeanceFinie,
  type SeancePassee,
} from "../autotest/seances";
import { nouvelId } from "../lignes";
import { appliquerEcritures } from "../../store/appliquerEcritures";
import { localDB } from "../../store/localDB";
import { removeRow } from "../../store/ecriture";
import { donneesDuMagasin } from "./donnees";

export type { ItemAutoTest, SeanceFinie, SeancePassee };
export { selfTestGrade, type NoteAutoTest } from "../autotest/note";

export function drawSelfTestLocal(deckIds: readonly string[], size: number): ItemAutoTest[] {
  return drawSelfTest(donneesDuMagasin(), deckIds, size);
}

// The new row's id. The write raises the store's change event.
export async function saveSelfTest(seance: SeanceFinie): Promise<string> {
  const ecriture = selfTestEcriture(donneesDuMagasin().decks, seance, nouvelId());
  await appliquerEcritures([ecriture]);
  return ecriture.id;
}

export function listSelfTests(): SeancePassee[] {
  return selfTestHistory(localDB.getAllSync(TABLE_AUTOTESTS) as AutoTestRow[]);
}

export async function forgetSelfTest(id: string): Promise<void> {
  await removeRow(TABLE_AUTOTESTS, id);
}
