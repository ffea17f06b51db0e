// A device stopped dead between a row's commit and its journal entry's, end
// to end: two real hosts share one journal folder; device A's host is killed
// right after it committed a write's batch, while the engine's buffer is
// still on its way; A starts again on the same database, both sync, and the
// write the store acknowledged reaches device B.

import { mkdirSync, mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { sqlite3 } from "../essais/hoteEssai";
import { retenir } from "../essais/retenues";
import type { AppareilHote } from "../essais/lien/appareilHote";

let racine: string;
let conteneur: string;
let enMarche: AppareilHote[] = [];

// A fresh module registry per device (and per start): its own host façade,
// store and engine, as a program started again would have.
async function appareil(id: string): Promise<AppareilHote> {
  vi.resetModules();
  const { demarrerAppareil } = await import("../essais/lien/appareilHote");
  const demarre = await demarrerAppareil(id, conteneur, {
    ORBILANE_ICLOUD_ESSAI: conteneur,
    ORBILANE_BASE_ESSAI: join(racine, `${id}.db`),
  });
  demarre.relier();
  enMarche.push(demarre);
  return demarre;
}

beforeEach(() => {
  vi.spyOn(console, "warn").mockImplementation(() => undefined);
  vi.spyOn(console, "error").mockImplementation(() => undefined);
  racine = mkdtempSync(join(tmpdir(), "orbilane-arret-"));
  conteneur = join(racine, "conteneur");
  mkdirSync(conteneur);
});

afterEach(async () => {
  for (const x of enMarche) await x.hote.arreter();
  enMarche = [];
  rmSync(racine, { recursive: true, force: true });
  vi.restoreAllMocks();
});

const decksDe = (x: AppareilHote) =>
  x.magasin.localDB
    .getAllSync("decks")
    .map((l) => ({ id: l.id, name: l.name }))
    .sort((p, q) => p.id.localeCompare(q.id));

describe("a device stopped between a row's commit and its journal entry", () => {
  it.each([
    {
      ecriture: "a new row",
      avant: (): void => undefined,
      ecrire: (a: AppareilHote): void => void a.magasin.localUpsert("decks", "d", { name: "acquitté" }),
      attendu: [{ id: "d", name: "acquitté" }],
    },
    {
      ecriture: "a deletion",
      avant: (a: AppareilHote): void => void a.magasin.localUpsert("decks", "d", { name: "à effacer" }),
      ecrire: (a: AppareilHote): void => a.magasin.localDelete("decks", "d"),
      attendu: [],
    },
  ])("hands the acknowledged write to the other device after it starts again: $ecriture", async (cas) => {
    let a = await appareil("A");
    const b = await appareil("B");
    cas.avant(a);
    await a.magasin.flushLocalWrites();
    await a.lien.vider();
    await b.lien.tirer();

    // The batch is committed by the host, its answer held; the engine's
    // buffer is held before it reaches the host, which dies meanwhile.
    const lot = retenir("db_batch", { filtre: (corps) => corps.includes("decks"), reponse: true });
    const tampon = retenir("db_exec", { filtre: (corps) => corps.includes("lien.tampon") });
    cas.ecrire(a);
    const acquittement = a.magasin.flushLocalWrites();
    await lot.arrivee;
    await a.hote.tuer();
    enMarche = enMarche.filter((x) => x !== a);
    lot.liberer();
    tampon.liberer();
    await acquittement;
    expect(a.magasin.localWriteError()).toBeUndefined();
    expect(sqlite3(join(racine, "A.db"), `SELECT id, name FROM decks`)).toEqual(cas.attendu);

    a = await appareil("A");
    await a.magasin.flushLocalWrites();
    await a.lien.vider();
    await b.lien.tirer();
    await b.magasin.flushLocalWrites();
    expect(decksDe(b)).toEqual(cas.attendu);
    expect(sqlite3(join(racine, "B.db"), `SELECT id, name FROM decks`)).toEqual(cas.attendu);
  });
});
