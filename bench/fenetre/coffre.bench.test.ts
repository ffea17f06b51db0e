// Lays out the large synthetic vault for the window benchmark: the store
// creates its tables through the real host, the sqlite3 shell fills them,
// and a consistent copy lands in BANC_BASE (the window opens that file).

import { execFileSync } from "node:child_process";
import { join } from "node:path";
import { demarrerHote } from "../../interface/essais/hoteEssai";
import { magasinDeLaFenetre } from "../../interface/store/localDB";
import { coffreSynthetique } from "../store/coffreSynthetique";
import { TAILLES } from "../store/genererCoffre";

test("vault for the window benchmark", { timeout: 600_000 }, async () => {
  const cible = process.env.BANC_BASE;
  if (!cible) throw new Error("BANC_BASE manquant");
  const hote = await demarrerHote();
  try {
    const coffre = await coffreSynthetique(hote, TAILLES.grand!);
    // The host keeps the vault open in WAL mode: a plain copy of the file
    // could miss what the journal still holds.
    execFileSync("sqlite3", [join(coffre, "orbilane.db"), `VACUUM INTO '${cible.replaceAll("'", "''")}'`]);
  } finally {
    magasinDeLaFenetre().fermerPont();
    await hote.arreter();
  }
});
