// A benchmark's vault: the store lays out its tables through the real host,
// then the sqlite3 shell fills them with the synthetic student of that size.
// The store is left on the empty vault: a benchmark loads it again when it
// times the loading.

import { setVaultRoot } from "../../interface/hote/reglagesLocaux";
import { initLocalDB } from "../../interface/store/localDB";
import {
  dossierDeCoffre,
  stockageLocalNeuf,
} from "../../interface/essais/coffreEssai";
import type { HoteEssai } from "../../interface/essais/hoteEssai";
import { genererCoffre, type Taille } from "./genererCoffre";

export async function coffreSynthetique(
  hote: HoteEssai,
  taille: Taille,
): Promise<string> {
  const { coffre, base } = dossierDeCoffre(hote, "coffre");
  stockageLocalNeuf();
  setVaultRoot(coffre);
  await initLocalDB();
  genererCoffre(base, taille);
  return coffre;
}
