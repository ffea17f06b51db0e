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
import { dbQuery } from "../../interface/hote/commandesHote";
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
  // A generation longer than the host's idle timeout leaves this client a
  // kept-alive connection the host already closed: the first call after it
  // fails with "other side closed", and opens a new one.
  await dbQuery("SELECT 1").catch(() => undefined);
  return coffre;
}
