// Recognised pages in the vault's meta table, through the real host.
import { beforeEach, describe, expect, it } from "vitest";
import { hoteDuFichier, nouveauCoffre } from "../../../essais/coffreEssai";
import { sqlite3 } from "../../../essais/hoteEssai";
import { localDB } from "../../../store/localDB";
import {
  chargerLesPagesReconnues,
  enregistrerLaPage,
  oublierLaReconnaissance,
  type PageReconnue,
} from "./index";

const hote = hoteDuFichier();
let base: string;

// A cleared entry is stored as JSON null, which every reader takes as absent.
const metaEnBase = (motif: string): Record<string, unknown> =>
  Object.fromEntries(
    sqlite3(base, `SELECT k, v FROM _meta WHERE k LIKE '${motif}' AND v <> 'null' ORDER BY k`).map(
      (ligne) => [ligne.k, JSON.parse(String(ligne.v)) as unknown],
    ),
  );

const page = (texte: string): PageReconnue => ({
  mots: texte.split(" ").map((t, i, tous) => ({
    x: 10 + i * 20,
    y: 5.5,
    l: 15,
    h: 2.25,
    t,
    ...(i === tous.length - 1 ? { fin: true as const } : {}),
  })),
  texte,
});

beforeEach(async () => {
  ({ base } = await nouveauCoffre(hote()));
});

describe("recognised pages", () => {
  it("stores each page under its own key and the sorted list of pages under the document's", async () => {
    await enregistrerLaPage("doc", 3, page("le cœur"));
    await enregistrerLaPage("doc", 1, page("la page un"));
    await enregistrerLaPage("doc", 3, page("le cœur droit"));
    expect(metaEnBase("ocr%")).toEqual({
      "ocr2:doc": [1, 3],
      "ocr2:doc:1": page("la page un"),
      "ocr2:doc:3": page("le cœur droit"),
    });
    const lues = await chargerLesPagesReconnues("doc");
    expect([...lues.keys()]).toEqual([1, 3]);
    expect(lues.get(3)).toEqual(page("le cœur droit"));
  });

  it("clears the document's entries of the older forms when read, and leaves other documents'", async () => {
    for (const prefixe of ["ocr", "ocr3", "ocr4"]) {
      await localDB.setMeta(`${prefixe}:doc`, [2, 4]);
      await localDB.setMeta(`${prefixe}:doc:2`, { mots: [], texte: "ancien" });
      await localDB.setMeta(`${prefixe}:doc:4`, { mots: [], texte: "ancien" });
    }
    await localDB.setMeta("ocr:autre", [1]);
    await localDB.setMeta("ocr:autre:1", { mots: [], texte: "autre" });
    await enregistrerLaPage("doc", 7, page("sept"));

    expect([...(await chargerLesPagesReconnues("doc")).keys()]).toEqual([7]);
    expect(Object.keys(metaEnBase("ocr%"))).toEqual(["ocr2:doc", "ocr2:doc:7", "ocr:autre", "ocr:autre:1"]);
  });

  it("leaves out a listed page whose entry is missing or unreadable", async () => {
    await enregistrerLaPage("doc", 2, page("deux"));
    await localDB.setMeta("ocr2:doc", [1, 2, 5, "x", 0]);
    await localDB.setMeta("ocr2:doc:5", { mots: "rien" });
    expect([...(await chargerLesPagesReconnues("doc")).keys()]).toEqual([2]);
  });

  it("forgets a document's recognition: its pages go, its list is emptied, other documents keep theirs", async () => {
    await enregistrerLaPage("doc", 1, page("un"));
    await enregistrerLaPage("doc", 2, page("deux"));
    await enregistrerLaPage("voisin", 1, page("voisin"));
    await oublierLaReconnaissance("doc");
    expect(metaEnBase("ocr%")).toEqual({
      "ocr2:doc": [],
      "ocr2:voisin": [1],
      "ocr2:voisin:1": page("voisin"),
    });
    expect((await chargerLesPagesReconnues("doc")).size).toBe(0);
  });
});
