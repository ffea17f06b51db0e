// Two windows over one vault, against the real host and its event channel:
// window B's write of a row is held back before it reaches the host while
// the main window applies another device's version of that row, or its
// deletion; then B's write lands. Whatever the order, the file and both
// windows' memories end with what the merge keeps (later `updated_at`; at
// equal times the greater canonical content; no row after a deletion that
// saw B's). The file is read with the sqlite3 shell.
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { WebSocket } from "ws";
import { sqlite3 } from "../essais/hoteEssai";
import { retenir } from "../essais/retenues";
import { hoteDuFichier, nouveauCoffre } from "../essais/coffreEssai";
import { attendreQue } from "../essais/attente";
import {
  appliquerDistant,
  creerMagasin,
  flushLocalWrites,
  localUpsert,
  magasinDeLaFenetre,
  ouvrirMagasin,
  type Magasin,
  type WriteOp,
} from "./localDB";
import type { Row } from "./catalogue";

const hote = hoteDuFichier();
const PRET = { status: "ready", backend: "sqlite" };
const PLUS_TARD = "2026-03-02T10:00:00.000Z";

const ouverts: Magasin[] = [];
beforeEach(() => {
  vi.useFakeTimers({ toFake: ["Date"] });
  vi.setSystemTime(new Date("2026-03-02T09:00:00.000Z"));
});
afterEach(() => {
  vi.useRealTimers();
  vi.restoreAllMocks();
  for (const magasin of ouverts.splice(0)) magasin.fermerPont();
});

// Holds what one socket sends from its first text holding `motif` on, in
// order, until released: a window's messages to the others, held on the way.
function retenirLesMessages(motif: string): { arrivee: Promise<void>; liberer(): void } {
  const envoyer = WebSocket.prototype.send;
  let tenue: WebSocket | null = null;
  const enAttente: unknown[] = [];
  let atteinte!: () => void;
  const arrivee = new Promise<void>((r) => (atteinte = r));
  vi.spyOn(WebSocket.prototype, "send").mockImplementation(function (this: WebSocket, texte: unknown) {
    if (tenue === null && typeof texte === "string" && texte.includes(motif)) {
      tenue = this;
      atteinte();
    }
    if (tenue === this) enAttente.push(texte);
    else envoyer.call(this, texte as string, {}, () => undefined);
  });
  return {
    arrivee,
    liberer() {
      const socket = tenue;
      vi.mocked(WebSocket.prototype.send).mockRestore();
      if (socket) for (const texte of enAttente) envoyer.call(socket, texte as string, {}, () => undefined);
    },
  };
}

const enBase = (base: string) =>
  sqlite3(base, `SELECT name, updated_at, deleted_at FROM decks WHERE id = 'd'`);
const enMemoire = (magasin: Magasin) => {
  const ligne = magasin.localDB.getSync("decks", "d");
  return ligne ? [{ name: ligne.name, updated_at: ligne.updated_at, deleted_at: ligne.deleted_at }] : [];
};

// `nomB`: B's new name for the deck; `distante`: another device's version,
// made from B's row (so that an equal time is B's exact time); `messageTardif`:
// B's message reaches the main window only after the remote version applied.
const CAS = [
  {
    cas: "a later remote row",
    nomB: "de B",
    messageTardif: false,
    distante: (b: Row) => ({ ...b, name: "distant", updated_at: PLUS_TARD }),
    attendu: [{ name: "distant", updated_at: PLUS_TARD, deleted_at: null }],
  },
  {
    cas: "a later remote tombstone",
    nomB: "de B",
    messageTardif: false,
    distante: (b: Row) => ({ ...b, deleted_at: PLUS_TARD, updated_at: PLUS_TARD }),
    attendu: [{ name: "de B", updated_at: PLUS_TARD, deleted_at: PLUS_TARD }],
  },
  {
    cas: "a remote row of the same time and greater content",
    nomB: "de B",
    messageTardif: false,
    distante: (b: Row) => ({ ...b, name: "distant" }),
    attendu: [{ name: "distant", updated_at: "2026-03-02T09:00:00.001Z", deleted_at: null }],
  },
  {
    cas: "a remote row of the same time and greater content, B's message coming after it",
    nomB: "de B",
    messageTardif: true,
    distante: (b: Row) => ({ ...b, name: "distant" }),
    attendu: [{ name: "distant", updated_at: "2026-03-02T09:00:00.001Z", deleted_at: null }],
  },
  {
    cas: "a remote row of the same time and smaller content, B's message coming after it",
    nomB: "zz de B",
    messageTardif: true,
    distante: (b: Row) => ({ ...b, name: "distant" }),
    attendu: [{ name: "zz de B", updated_at: "2026-03-02T09:00:00.001Z", deleted_at: null }],
  },
  {
    // Deleted by the merge once the main window held B's row: no row kept.
    cas: "a remote deletion of B's row",
    nomB: "de B",
    messageTardif: false,
    distante: null,
    attendu: [],
  },
];

describe("a window's write that lands after another device's version of its row", () => {
  it.each(CAS)("the file and both windows end with the merge's row: $cas", async (c) => {
    const { base } = await nouveauCoffre(hote());
    const principale = magasinDeLaFenetre();
    await principale.pontPret();
    const b = creerMagasin();
    ouverts.push(b);
    expect(await ouvrirMagasin(b)).toEqual(PRET);
    await b.pontPret();
    localUpsert("decks", "d", { name: "avant" });
    await flushLocalWrites();
    await attendreQue(() => b.localDB.getSync("decks", "d")?.name === "avant");

    // B's write waits before the host; with `messageTardif`, B's message too.
    const ecritureB = retenir("db_batch", { filtre: (corps) => corps.includes(c.nomB) });
    const messageB = c.messageTardif ? retenirLesMessages(c.nomB) : null;
    const ligneB = b.localUpsert("decks", "d", { name: c.nomB });
    await ecritureB.arrivee;
    await messageB?.arrivee;
    if (!messageB) await attendreQue(() => principale.localDB.getSync("decks", "d")?.name === c.nomB);

    // The merge took this version against what the main window held.
    const distante: WriteOp = c.distante
      ? { kind: "put", table: "decks", row: c.distante(ligneB) }
      : { kind: "delete", table: "decks", id: "d" };
    await appliquerDistant([distante]);
    // Messages of one window arrive in order: once B has the main window's
    // next row, it has taken (or refused) the remote one.
    localUpsert("decks", "repere", { name: "après le distant" });
    await attendreQue(() => b.localDB.getSync("decks", "repere") !== undefined);
    if (messageB) {
      messageB.liberer();
      b.localUpsert("decks", "repere-b", { name: "après B" });
      await attendreQue(() => principale.localDB.getSync("decks", "repere-b") !== undefined);
    }

    ecritureB.liberer();
    await b.flushLocalWrites();
    await flushLocalWrites();
    expect(enMemoire(principale)).toEqual(c.attendu);
    expect(enMemoire(b)).toEqual(c.attendu);
    expect(enBase(base)).toEqual(c.attendu);
  });
});
