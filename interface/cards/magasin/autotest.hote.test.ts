// Self-tests through the real store against the real host (`orbilane
// --serve`): records written, listed and forgotten in the vault's SQLite
// file, while the `cards` and `review_logs` tables stay exactly as they were.
// Clock set by hand, TZ=Europe/Paris.
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { sqlite3 } from "../../essais/hoteEssai";
import { dumpEnBase, hoteDuFichier, nouveauCoffre } from "../../essais/coffreEssai";
import { ecouterChangement, flushLocalWrites, localDB } from "../../store/localDB";
import { removeRow, writeRow } from "../../store/ecriture";
import { upsertFlashNote } from "./notesFlash";
import { reviewCardLocal } from "./revision";
import { suspendCardLocal } from "./cartes";
import { drawSelfTestLocal, forgetSelfTest, listSelfTests, saveSelfTest } from "./autotest";

const hote = hoteDuFichier();
let base: string;

const horloge = (iso: string) => vi.setSystemTime(new Date(iso));

async function deck(id: string, nom: string, notes: number): Promise<string[]> {
  await writeRow("decks", id, { name: nom });
  for (let i = 0; i < notes; i++)
    await upsertFlashNote(`${id}-n${i}`, id, "basic", { front: `q${i}`, back: `r${i}` });
  return localDB
    .getAllSync("cards")
    .filter((c) => String(c.note_id).startsWith(`${id}-`))
    .map((c) => c.id);
}

// The two tables a self-test must never touch, as the sqlite3 shell dumps them.
const dumpDesCartes = () => dumpEnBase(base, "cards", "review_logs");

beforeEach(async () => {
  vi.useFakeTimers({ toFake: ["Date"] });
  horloge("2026-03-29T00:40:00.000Z");
  ({ base } = await nouveauCoffre(hote(), "coffre"));
});
afterEach(async () => {
  await flushLocalWrites();
  vi.useRealTimers();
});

describe("self-tests against the host", () => {
  it("saves, lists and forgets records, and leaves cards and review logs byte for byte", async () => {
    const coeur = await deck("coeur", "Cœur", 12);
    const foie = await deck("foie", "Foie", 6);
    await deck("rein", "Rein", 3);
    // Some history, a card set aside and a deck deleted since it was chosen.
    await reviewCardLocal(coeur[0]!, 3, 2000);
    await reviewCardLocal(foie[0]!, 1, 5000);
    await suspendCardLocal(coeur[1]!, true);
    await writeRow("decks", "ancien", { name: "Ancien" });
    await removeRow("decks", "ancien");
    await flushLocalWrites();
    const avant = dumpDesCartes();
    expect(avant).toContain("INSERT INTO review_logs");

    // 17 usable cards in the two decks: a batch of 40 holds them all, once.
    const lot = drawSelfTestLocal(["coeur", "foie", "ancien"], 40);
    expect(lot).toHaveLength(17);
    expect(new Set(lot.map((item) => item.cardId)).size).toBe(17);
    expect(lot.map((item) => item.cardId)).not.toContain(coeur[1]);
    expect(drawSelfTestLocal(["coeur"], 5)).toHaveLength(5);

    let evenements = 0;
    const arreter = ecouterChangement(() => (evenements += 1));
    horloge("2026-03-29T01:10:00.000Z");
    const premier = await saveSelfTest({
      paquets: ["coeur", "foie", "ancien"],
      total: 17,
      justes: 12,
      debut: new Date("2026-03-29T00:40:00.000Z"),
      fin: new Date("2026-03-29T01:10:00.000Z"),
    });
    expect(evenements).toBe(1);
    arreter();
    horloge("2026-03-29T02:00:00.000Z");
    const second = await saveSelfTest({
      paquets: ["foie"],
      total: 1,
      justes: 0,
      debut: "2026-03-29T02:00:00.000Z",
      fin: "2026-03-29T02:00:00.000Z",
    });
    await flushLocalWrites();

    expect(sqlite3(base, "SELECT * FROM autotests ORDER BY started_at")).toEqual([
      expect.objectContaining({
        id: premier,
        decks: JSON.stringify([
          { id: "coeur", nom: "Cœur" },
          { id: "foie", nom: "Foie" },
        ]),
        started_at: "2026-03-29T00:40:00.000Z",
        finished_at: "2026-03-29T01:10:00.000Z",
        total: 17,
        justes: 12,
        duration_ms: 1_800_000,
        created_at: "2026-03-29T01:10:00.000Z",
        deleted_at: null,
      }),
      expect.objectContaining({ id: second, total: 1, justes: 0, duration_ms: null }),
    ]);
    expect(listSelfTests()).toEqual([
      {
        id: second,
        paquets: [{ id: "foie", nom: "Foie" }],
        total: 1,
        justes: 0,
        debut: "2026-03-29T02:00:00.000Z",
        fin: "2026-03-29T02:00:00.000Z",
        dureeMs: null,
      },
      expect.objectContaining({ id: premier, dureeMs: 1_800_000 }),
    ]);

    await forgetSelfTest(premier);
    await flushLocalWrites();
    expect(listSelfTests().map((s) => s.id)).toEqual([second]);
    expect(sqlite3(base, "SELECT id FROM autotests WHERE deleted_at IS NULL")).toEqual([{ id: second }]);

    expect(dumpDesCartes()).toBe(avant);
  });
});
