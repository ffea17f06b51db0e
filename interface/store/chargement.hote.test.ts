// Changes of another window that come while this window loads its tables,
// against the real host and its event channel: this window's read of a table
// is held back (once the host answered it, or before it reaches the host),
// the other window writes and its message arrives, then the read goes on.
import { afterEach, describe, expect, it, vi } from "vitest";
import { sqlite3 } from "../essais/hoteEssai";
import { retenir } from "../essais/retenues";
import { hoteDuFichier, nouveauCoffre } from "../essais/coffreEssai";
import {
  creerMagasin,
  flushLocalWrites,
  localDelete,
  localUpsert,
  magasinDeLaFenetre,
  ouvrirMagasin,
  withBulkWrites,
  type Magasin,
} from "./localDB";
import { attendreQue } from "../essais/attente";

const hote = hoteDuFichier();
const PRET = { status: "ready", backend: "sqlite" };

const ouverts: Magasin[] = [];
afterEach(() => {
  vi.restoreAllMocks();
  for (const magasin of ouverts.splice(0)) magasin.fermerPont();
});

// The table whose read is held: decks (kept as a Map) or review logs (kept
// in columns, see tableEnColonnes.ts), and a text column of it.
interface TableTenue {
  table: string;
  colonne: string;
}
const TABLES: TableTenue[] = [
  { table: "decks", colonne: "name" },
  { table: "review_logs", colonne: "state_before" },
];

const lotDe = ({ table, colonne }: TableTenue, prefixe: string) =>
  withBulkWrites(() => {
    for (let i = 0; i < 250; i++) localUpsert(table, `${prefixe}${i}`, { [colonne]: "en masse" });
  });

// How this window comes to read its tables; `lancer` starts the load and
// returns what resolves once it is over.
const chargementsDe = (t: TableTenue) => [
  {
    chargement: "the first opening",
    preparer: async () => undefined,
    lancer: (ici: Magasin) => ouvrirMagasin(ici).then((etat) => expect(etat).toEqual(PRET)),
  },
  {
    chargement: "a reopening",
    preparer: async (ici: Magasin) => {
      expect(await ouvrirMagasin(ici)).toEqual(PRET);
      await ici.pontPret();
    },
    lancer: (ici: Magasin) => ouvrirMagasin(ici).then((etat) => expect(etat).toEqual(PRET)),
  },
  {
    chargement: "a reload of the tables of another window's large bulk",
    preparer: async (ici: Magasin) => {
      expect(await ouvrirMagasin(ici)).toEqual(PRET);
      await ici.pontPret();
    },
    lancer: async (ici: Magasin) => {
      await lotDe(t, "lot");
      return attendreQue(() => ici.localDB.getSync(t.table, "lot249") !== undefined);
    },
  },
];

// What the other window does while this window's read of its table is held;
// `avantLecture`: held before the host reads, so the read sees what was
// written meanwhile.
const changementsDe = ({ table, colonne }: TableTenue) => [
  {
    changement: "a new row",
    avantLecture: false,
    ecrire: () => void localUpsert(table, "nouvelle", { [colonne]: "d'ailleurs" }),
    verifier: (ici: Magasin) => expect(ici.localDB.getSync(table, "nouvelle")?.[colonne]).toBe("d'ailleurs"),
  },
  {
    changement: "a new row in a table empty when the load began",
    avantLecture: false,
    ecrire: () => void localUpsert("exams", "examen", { title: "d'ailleurs" }),
    verifier: (ici: Magasin) => expect(ici.localDB.getSync("exams", "examen")?.title).toBe("d'ailleurs"),
  },
  {
    changement: "a deletion",
    avantLecture: false,
    ecrire: () => localDelete(table, "partie"),
    verifier: (ici: Magasin) => expect(ici.localDB.getSync(table, "partie")).toBeUndefined(),
  },
  {
    // The message's row is older than the one the load then reads.
    changement: "a row the database holds newer when it is read",
    avantLecture: true,
    ecrire: () => void localUpsert(table, "gardee", { [colonne]: "du message" }),
    apres: (base: string) =>
      sqlite3(
        base,
        `UPDATE ${table} SET ${colonne} = 'plus récente', updated_at = '2099-01-01T00:00:00.000Z' WHERE id = 'gardee'`,
      ),
    verifier: (ici: Magasin) => expect(ici.localDB.getSync(table, "gardee")?.[colonne]).toBe("plus récente"),
  },
  {
    // The row was made again after the deletion, before the load read it.
    changement: "a deletion of a row the database holds newer when it is read",
    avantLecture: true,
    ecrire: () => localDelete(table, "partie"),
    apres: (base: string) =>
      sqlite3(
        base,
        `INSERT INTO ${table} (id, ${colonne}, updated_at) VALUES ('partie', 'revenue', '2099-01-01T00:00:00.000Z')`,
      ),
    verifier: (ici: Magasin) => expect(ici.localDB.getSync(table, "partie")?.[colonne]).toBe("revenue"),
  },
  {
    // Told as a reload of its table once its rows are in the database; a
    // single write told after that message shows it has arrived.
    changement: "a large bulk",
    avantLecture: false,
    ecrire: async () => {
      await lotDe({ table, colonne }, "grand");
      await flushLocalWrites();
      await new Promise((r) => setTimeout(r, 0));
      localUpsert(table, "apres-le-lot", { [colonne]: "x" });
    },
    // During a reload, the bulk's own reload comes after it.
    verifier: (ici: Magasin) => attendreQue(() => ici.localDB.getSync(table, "grand249") !== undefined),
  },
];

const cas = TABLES.flatMap((t) =>
  chargementsDe(t).flatMap((c) => changementsDe(t).map((d) => ({ ...t, ...c, ...d }))),
);

describe("a change of another window that comes while this window loads its tables", () => {
  it.each(cas)("$table: $changement, during $chargement", async (c) => {
    // The window's own store is the other window; `ici` is this one.
    const { base } = await nouveauCoffre(hote());
    await magasinDeLaFenetre().pontPret();
    for (const id of ["partie", "gardee"]) localUpsert(c.table, id, { [c.colonne]: "avant" });
    await flushLocalWrites();
    const ici = creerMagasin();
    ouverts.push(ici);
    await c.preparer(ici);

    const lecture = retenir("db_query_compact", {
      filtre: (corps) => corps.includes(`FROM \\"${c.table}\\"`),
      reponse: !c.avantLecture,
    });
    const fin = c.lancer(ici);
    await lecture.arrivee;
    await c.ecrire();
    // Any change event would not do: the host relays a window's messages on
    // its own time, so those of the rows written above, before this window
    // listened, may reach it only now. One window's messages reach the
    // others in order: once this window holds a row written after the
    // change, it has taken the change. (Subjects: a table empty at the load,
    // so never read by it.)
    localUpsert("subjects", "repere", { name: "après le changement" });
    await attendreQue(() => ici.localDB.getSync("subjects", "repere") !== undefined);
    await flushLocalWrites();
    c.apres?.(base);
    lecture.liberer();
    await fin;
    await c.verifier(ici);
  });
});
