// The decks' card counts kept between calls: the same figures as counting
// every card again, after each kind of change the store can make, and as
// time makes cards due (memory back-end, fixed clock, TZ=Europe/Paris).
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { WriteOp } from "../../store/backend";
import type { Row } from "../../store/catalogue";
import { creerBackendMemoire } from "../../store/backendMemoire";
import { removeDeckCascade } from "../../store/cascades";
import { enMasse, removeRow, writeRow, type Patch } from "../../store/ecriture";
import { removeFlashNote } from "./notesFlash";
import { appliquerDistant, localDB, magasinDeLaFenetre } from "../../store/localDB";
import { reviewCardLocal } from "./revision";
import { cartesDesDecks, compter, comptesDesDecks, comptesVides, type Comptes } from "./comptesDeCartes";
import { backendLent } from "../../essais/backendsEssai";

const JOUR = "2026-03-10T09:00:00.000Z";
const heure = () => Date.now();

function fixerHeure(iso: string): void {
  vi.setSystemTime(new Date(iso));
}

// Counting every card again, the way the decks screen did before it kept
// its counts.
function recompter(maintenant: number): { parDeck: Map<string, Comptes>; total: Comptes } {
  const parDeck = new Map<string, Comptes>();
  const total = comptesVides();
  for (const { carte, deck } of cartesDesDecks()) {
    const comptes = parDeck.get(deck.id) ?? comptesVides();
    compter(comptes, carte, maintenant);
    compter(total, carte, maintenant);
    parDeck.set(deck.id, comptes);
  }
  return { parDeck, total };
}

// Decks with cards only: a deck kept without cards counts zero everywhere.
function gardes(maintenant: number): { parDeck: Map<string, Comptes>; total: Comptes } {
  const { parDeck, total } = comptesDesDecks(maintenant);
  return {
    parDeck: new Map([...parDeck].filter(([, c]) => c.total > 0).map(([id, c]) => [id, { ...c }])),
    total: { ...total },
  };
}

const pareils = (maintenant = heure()) => expect(gardes(maintenant)).toEqual(recompter(maintenant));

const EFFACE = "2026-01-01T00:00:00.000Z";

// Rows kept with their deletion mark, as another device's deletions are.
const effacee = (table: string, id: string, valeurs: Patch) =>
  localDB.put(table, { id, ...valeurs, updated_at: EFFACE, deleted_at: EFFACE } as Row);

const carte = (id: string, note: string, valeurs: Patch) =>
  writeRow("cards", id, { note_id: note, state: "review", suspended: false, is_leech: false, ...valeurs });

// Two decks, one deleted; notes of both, a deleted one and one of no deck;
// cards of every kind the counts tell apart.
async function coffre(): Promise<void> {
  await writeRow("decks", "k1", { name: "Cardio" });
  await writeRow("decks", "k2", { name: "Neuro" });
  effacee("decks", "k-efface", { name: "Vieux" });
  await writeRow("notes", "n1", { deck_id: "k1", type: "basic" });
  await writeRow("notes", "n2", { deck_id: "k2", type: "basic" });
  effacee("notes", "n-efface", { deck_id: "k1", type: "basic" });
  await writeRow("notes", "n-vieux", { deck_id: "k-efface", type: "basic" });
  await writeRow("notes", "n-orphelin", { deck_id: "absent", type: "basic" });
  await carte("nouvelle", "n1", { state: "new", due: "2026-03-10T08:00:00.000Z" });
  await carte("due", "n1", { due: "2026-03-09T09:00:00.000Z", is_leech: true });
  await carte("demain", "n1", { due: "2026-03-11T09:00:00.000Z" });
  await carte("dans-une-heure", "n2", { due: "2026-03-10T10:00:00.000Z" });
  await carte("suspendue", "n2", { due: "2026-03-01T09:00:00.000Z", suspended: true });
  await carte("suspendue-bientot", "n2", { due: "2026-03-10T09:30:00.000Z", suspended: true });
  await carte("sans-echeance", "n2", { due: null });
  await carte("illisible", "n2", { due: "bientôt" });
  await carte("heure-locale", "n2", { due: "2026-03-10T10:15:00+01:00" });
  effacee("cards", "effacee", { note_id: "n1", state: "review", due: "2026-03-01T09:00:00.000Z" });
  await carte("de-note-effacee", "n-efface", { due: "2026-03-01T09:00:00.000Z" });
  await carte("de-deck-efface", "n-vieux", { due: "2026-03-01T09:00:00.000Z" });
  await carte("orpheline", "n-orphelin", { due: "2026-03-01T09:00:00.000Z" });
}

beforeEach(async () => {
  vi.useFakeTimers({ toFake: ["Date"] });
  fixerHeure(JOUR);
  await magasinDeLaFenetre().charger(backendLent(0));
  await coffre();
});
afterEach(() => {
  vi.useRealTimers();
});

describe("the decks' card counts", () => {
  it("are those of every card counted again, and the same answer while nothing changes", () => {
    const attendu = recompter(heure());
    expect(attendu.total).toEqual({ total: 9, due: 2, fresh: 1, leeches: 1 });
    expect(attendu.parDeck.get("k2")).toEqual({ total: 6, due: 0, fresh: 0, leeches: 0 });
    pareils();
    expect(comptesDesDecks(heure())).toBe(comptesDesDecks(heure()));
    expect(comptesDesDecks(heure()).parDeck.get("k-efface")).toBeUndefined();
  });

  it.each([
    ["one minute later: nothing new is due", "2026-03-10T09:01:00.000Z", 2],
    ["the next due time, written with an offset", "2026-03-10T09:15:00.000Z", 3],
    ["past a suspended card's due time", "2026-03-10T09:45:00.000Z", 3],
    ["a due time reached exactly", "2026-03-10T10:00:00.000Z", 4],
    ["the next day", "2026-03-11T09:00:00.000Z", 5],
    ["an earlier clock", "2026-03-09T09:00:00.000Z", 1],
  ])("follow the clock without any change: %s", (_, iso, dues) => {
    pareils();
    fixerHeure(iso);
    expect(comptesDesDecks(heure()).total.due).toBe(dues);
    pareils();
  });

  it.each<[string, () => Promise<unknown>]>([
    ["a rating", () => reviewCardLocal("due", 3)],
    ["a new card", () => carte("ajoutee", "n2", { state: "new", due: "2026-03-10T08:00:00.000Z" })],
    ["a card suspended", () => writeRow("cards", "due", { suspended: true })],
    ["a note deleted with its cards", () => removeFlashNote("n1")],
    ["a deck deleted with its notes and cards", () => removeDeckCascade("k2")],
    ["a note moved to another deck", () => writeRow("notes", "n2", { deck_id: "k1" })],
    ["a deck deleted alone", () => removeRow("decks", "k1")],
    [
      "another device's change",
      () =>
        appliquerDistant([
          {
            kind: "put",
            table: "cards",
            row: {
              id: "distante",
              note_id: "n2",
              state: "review",
              due: "2026-03-01T00:00:00.000Z",
              updated_at: "2026-03-10T08:59:00.000Z",
              deleted_at: null,
            },
          },
        ]),
    ],
  ])("follow %s", async (_, changer) => {
    const avant = gardes(heure());
    await changer();
    pareils();
    expect(gardes(heure())).not.toEqual(avant);
  });

  it("see a bulk's rows before the bulk ends", async () => {
    pareils();
    await enMasse(async () => {
      await carte("en-masse", "n1", { due: "2026-03-01T00:00:00.000Z" });
      expect(comptesDesDecks(heure()).total.due).toBe(3);
      pareils();
    });
  });

  it("follow the store loaded again from another back-end", async () => {
    pareils();
    const base = creerBackendMemoire();
    const ops: WriteOp[] = [
      { kind: "put", table: "decks", row: { id: "k1", name: "Cardio", deleted_at: null } },
      { kind: "put", table: "notes", row: { id: "n1", deck_id: "k1", deleted_at: null } },
      { kind: "put", table: "cards", row: { id: "seule", note_id: "n1", state: "new", deleted_at: null } },
    ];
    await base.write(ops);
    await magasinDeLaFenetre().charger(base);
    expect(comptesDesDecks(heure()).total).toEqual({ total: 1, due: 0, fresh: 1, leeches: 0 });
    pareils();
  });
});
