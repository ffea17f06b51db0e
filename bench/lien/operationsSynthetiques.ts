// Another device's operations for the device link's benchmarks: cards as
// the store holds them after a few reviews, packed into journal files as that
// device would write them, and a journal kept in memory.

import type {
  JournalAppareil,
  TransportJournal,
} from "../../interface/link/contrats";
import {
  operationPut,
  type Ligne,
  type Operation,
} from "../../interface/link/operations";
import { nomDePaquet, textesDePaquets } from "../../interface/link/paquets";

export const T0 = Date.parse("2026-01-05T08:00:00.000Z");

// A card as the store holds it after a few reviews.
export function carte(i: number, version: number): Ligne {
  return {
    id: `carte-${i.toString().padStart(7, "0")}`,
    note_id: `note-${Math.floor(i / 2)}`,
    template_index: i % 2,
    state: 2,
    due: new Date(T0 + 86_400_000 * (i % 90)).toISOString(),
    stability: 12.5 + (i % 17),
    difficulty: 5.25,
    elapsed_days: 3,
    scheduled_days: 9,
    reps: 4 + version,
    lapses: 0,
    last_review: new Date(T0 - 86_400_000).toISOString(),
    is_leech: false,
    suspended: false,
    created_at: new Date(T0 - 30 * 86_400_000).toISOString(),
    deleted_at: null,
    updated_at: new Date(T0 + i + version * 1_000_000).toISOString(),
  };
}

export function puts(n: number, cles = n, version = 0): Operation[] {
  return Array.from({ length: n }, (_, i) => {
    const ligne = carte(i % cles, version + Math.floor(i / cles));
    return operationPut("cards", ligne, Date.parse(String(ligne.updated_at)));
  });
}

export function journalEnMemoire(): TransportJournal & {
  fichiers: Map<string, Map<string, string>>;
} {
  const fichiers = new Map<string, Map<string, string>>();
  return {
    fichiers,
    async lister(): Promise<JournalAppareil[]> {
      return [...fichiers]
        .sort(([a], [b]) => (a < b ? -1 : 1))
        .map(([appareil, noms]) => ({
          appareil,
          fichiers: [...noms.keys()].sort().map((nom) => ({ nom, pret: true })),
        }));
    },
    async lire(appareil, nom) {
      const texte = fichiers.get(appareil)?.get(nom);
      if (texte === undefined) throw new Error(`absent : ${nom}`);
      return texte;
    },
    async ecrire(appareil, nom, texte) {
      if (!fichiers.has(appareil)) fichiers.set(appareil, new Map());
      fichiers.get(appareil)!.set(nom, texte);
    },
    async supprimer(appareil, noms) {
      let n = 0;
      for (const nom of noms) if (fichiers.get(appareil)?.delete(nom)) n++;
      return n;
    },
    async empreinte() {
      return "";
    },
  };
}

// Writes another device's operations into the journal as that device would.
export async function deposer(
  transport: TransportJournal,
  appareil: string,
  ops: readonly Operation[],
  prefixe: string,
  opsParFichier = Infinity,
): Promise<number> {
  const tranches: Operation[][] = [];
  for (let i = 0; i < ops.length; i += Math.min(opsParFichier, ops.length))
    tranches.push(ops.slice(i, i + opsParFichier));
  let n = 0;
  for (const [k, tranche] of tranches.entries()) {
    const textes = textesDePaquets(tranche, {
      appareil,
      nom: appareil,
      ecrit: new Date(T0).toISOString(),
    });
    for (const [index, texte] of textes.entries()) {
      await transport.ecrire(
        appareil,
        nomDePaquet(`${prefixe}${String(k).padStart(4, "0")}`, index),
        texte,
      );
      n++;
    }
  }
  return n;
}
