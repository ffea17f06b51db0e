// The deletion log ("suppressions"): ids deleted here, so that an older
// file cannot bring them back.

import type { Valeur } from "./catalogue";
import { modifierMeta, localDB } from "./localDB";

export const CLE_SUPPRESSIONS = "suppressions";
const DUREE_DE_VIE_MS = 400 * 86_400_000;

export type TableJournalisee = "notes" | "decks" | "j_suivis";
export type EntreeSuppression = { t: TableJournalisee; at: string; deck?: string };
export type JournalSuppressions = Record<string, EntreeSuppression>;

let enAttente = new Map<string, EntreeSuppression>();
let planifie: ReturnType<typeof setTimeout> | null = null;
let vidages: Promise<void> = Promise.resolve();

function estEntree(valeur: unknown): valeur is EntreeSuppression {
  return typeof valeur === "object" && valeur !== null && typeof (valeur as { t?: unknown }).t === "string";
}

function lireJournal(valeur: Valeur | undefined): JournalSuppressions {
  const journal: JournalSuppressions = {};
  if (typeof valeur !== "object" || valeur === null || Array.isArray(valeur)) return journal;
  for (const [id, entree] of Object.entries(valeur)) if (estEntree(entree)) journal[id] = entree;
  return journal;
}

// Entries older than 400 days go whenever the log is written.
function recentes(journal: JournalSuppressions): Valeur {
  const limite = Date.now() - DUREE_DE_VIE_MS;
  for (const [id, entree] of Object.entries(journal)) {
    const instant = Date.parse(entree.at);
    if (Number.isFinite(instant) && instant < limite) delete journal[id];
  }
  return journal as unknown as Valeur;
}

// The read, the overlay and the write run on the key's meta chain, so an
// entry another device stores meanwhile is kept.
function vider(): Promise<void> {
  if (planifie !== null) {
    clearTimeout(planifie);
    planifie = null;
  }
  vidages = vidages.then(async () => {
    const pris = enAttente;
    enAttente = new Map();
    if (pris.size === 0) return;
    try {
      await modifierMeta(CLE_SUPPRESSIONS, (stocke) => {
        const journal = lireJournal(stocke);
        for (const [id, entree] of pris) journal[id] = entree;
        return recentes(journal);
      });
    } catch (raison) {
      console.error("[suppressions] journal non écrit", raison);
    }
  });
  return vidages;
}

export function enregistrerSuppression(id: string, t: TableJournalisee, deck?: string | null): void {
  const entree: EntreeSuppression = { t, at: new Date().toISOString() };
  if (deck) entree.deck = deck;
  enAttente.set(String(id), entree);
  planifie ??= setTimeout(() => {
    planifie = null;
    void vider();
  }, 0);
}

export async function lireSuppressions(): Promise<JournalSuppressions> {
  await vider();
  return lireJournal(await localDB.getMeta(CLE_SUPPRESSIONS));
}

export async function oublierSuppressions(ids: readonly string[]): Promise<void> {
  await vider();
  const retirer = new Set(ids.map(String));
  await modifierMeta(CLE_SUPPRESSIONS, (stocke) => {
    const journal = lireJournal(stocke);
    for (const id of retirer) delete journal[id];
    return recentes(journal);
  });
}
