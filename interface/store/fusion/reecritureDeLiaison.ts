// Applying a link plan to this device's data: its rows move onto iCloud's
// ids, and its meta values forget the documents and decks that merged.

import { CATALOGUE_PAR_RANG, type Valeur } from "../catalogue";
import type { WriteOp } from "../backend";
import { lignesVivantes, type JeuDeDonnees, type PlanDeLiaison } from "./planDeLiaison";
import { ligneReecrite } from "./reecriture";

// A matched row leaves its local id; when its content is the newer one it
// comes back under the remote id, stamped `instant` so that it wins the
// merge of the two devices' versions. An unmatched row is written again
// only when one of its references moved.
export function reecritureDeLiaison(plan: PlanDeLiaison, local: JeuDeDonnees, instant: Date): WriteOp[] {
  const estampille = instant.toISOString();
  const ops: WriteOp[] = [];
  for (const { table } of CATALOGUE_PAR_RANG) {
    for (const ligne of lignesVivantes(local, table)) {
      const { ligne: reecrite, changee } = ligneReecrite(ligne, plan.remap);
      const distantId = plan.remap.get(ligne.id);
      if (distantId !== undefined) {
        // The same id on both sides (a row that already travelled) is kept.
        if (distantId !== ligne.id) {
          const vu = ligne.updated_at;
          ops.push(
            typeof vu === "string"
              ? { kind: "delete", table, id: ligne.id, vu }
              : { kind: "delete", table, id: ligne.id },
          );
        }
        if (plan.contenuLocal.has(distantId))
          ops.push({ kind: "put", table, row: { ...reecrite, id: distantId, updated_at: estampille } });
      } else if (changee) {
        ops.push({ kind: "put", table, row: { ...reecrite, updated_at: estampille } });
      }
    }
  }
  return ops;
}

const CLES_PAR_DOCUMENT = ["docFiles", "docFingerprints", "annote.projection"];
const CLES_PAR_DECK = ["deckDirs"];

function sansEntrees(valeur: Valeur, retirees: ReadonlySet<string>): Valeur {
  if (typeof valeur !== "object" || valeur === null || Array.isArray(valeur)) return valeur;
  return Object.fromEntries(Object.entries(valeur).filter(([id]) => !retirees.has(id))) as Valeur;
}

export function reecritureMetaDeLiaison(
  plan: PlanDeLiaison,
  meta: Readonly<Record<string, Valeur>>,
): Record<string, Valeur> {
  const documents = new Set(plan.docsReunis.map((doc) => doc.localId));
  const decks = new Set(plan.decksReunis);
  return Object.fromEntries(
    Object.entries(meta).map(([cle, valeur]) => {
      if (CLES_PAR_DOCUMENT.includes(cle)) return [cle, sansEntrees(valeur, documents)];
      if (CLES_PAR_DECK.includes(cle)) return [cle, sansEntrees(valeur, decks)];
      return [cle, valeur];
    }),
  );
}
