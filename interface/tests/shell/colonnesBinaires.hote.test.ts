// The binary column answers against the real host: every value the page
// reads from them is the value `dbQuery` gives, whatever the column holds.
import { beforeAll, describe, expect, it } from "vitest";
import { hoteDuFichier, nouveauCoffre } from "../coffreEssai";
import { dbExec, dbQuery, dbQueryColonnes, type LigneSql } from "../../shell/pontHote";
import { invokeBinaire, type ValeurJson } from "../../shell/hote";
import { lireColonnesBinaires } from "../../shell/colonnesBinaires";

const hote = hoteDuFichier();

beforeAll(async () => {
  await nouveauCoffre(hote(), "coffre");
  await dbExec("CREATE TABLE t (k INTEGER PRIMARY KEY, v)");
  // Ten rows; each case computes its column from k.
  await dbExec(
    "WITH RECURSIVE s(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM s WHERE i < 9) INSERT INTO t SELECT i, NULL FROM s",
  );
});

function enLignes(colonnes: string[], valeurs: ArrayLike<ValeurJson>[]): LigneSql[] {
  const total = colonnes.length > 0 ? valeurs[0]!.length : 0;
  return Array.from({ length: total }, (_, r) =>
    Object.fromEntries(colonnes.map((colonne, k) => [colonne, valeurs[k]![r]!])),
  );
}

describe("rows read from binary columns", () => {
  it.each([
    ["all null", "NULL"],
    ["small integers", "k - 5"],
    ["integers with nulls", "CASE WHEN k = 3 THEN NULL ELSE k END"],
    ["integers past 32 bits", "k * 2147483648 - 1"],
    ["integers past 53 bits", "9007199254740993 + k"],
    ["reals and integers", "CASE WHEN k % 2 THEN k + 0.25 ELSE k END"],
    ["reals with an infinite one", "CASE WHEN k = 3 THEN 1e308 * 10 ELSE k / 3.0 END"],
    ["distinct texts", "'carte-' || k"],
    ["repeated texts", "CASE WHEN k % 3 THEN 'review' ELSE 'new' END"],
    ["repeated texts with nulls", "CASE WHEN k % 2 THEN NULL ELSE 'learning' END"],
    ["accents, emoji, a leading U+FEFF", "char(65279) || 'é' || k || '😀' || char(10) || '\"'"],
    ["empty texts", "CASE WHEN k < 5 THEN '' ELSE 'x' END"],
    ["invalid UTF-8", "CAST(X'61FF62C3' AS TEXT) || k"],
    ["texts and numbers mixed", "CASE WHEN k = 3 THEN 'trois' ELSE k END"],
    ["blobs", "CASE WHEN k = 3 THEN NULL ELSE X'00FF10' END"],
  ])("%s", async (_cas, expression) => {
    const sql = `SELECT k, ${expression} AS v FROM t ORDER BY k`;
    const { colonnes, valeurs } = await dbQueryColonnes(sql);
    expect(colonnes).toEqual(["k", "v"]);
    expect(enLignes(colonnes, valeurs)).toEqual(await dbQuery(sql));
  });

  it("names the columns as dbQuery does, also without rows, and binds parameters", async () => {
    const lues = await dbQueryColonnes("SELECT 1 AS b, 2 AS a, 4 AS a, ? AS p WHERE ?", ["x", 1]);
    expect(lues.colonnes).toEqual(["a", "b", "p"]);
    expect(enLignes(lues.colonnes, lues.valeurs)).toEqual([{ a: 4, b: 1, p: "x" }]);
    const vides = await dbQueryColonnes("SELECT * FROM t WHERE 0");
    expect(vides.colonnes).toEqual(["k", "v"]);
    expect(vides.valeurs.map((v) => v.length)).toEqual([0, 0]);
  });

  it("fails with the host's own text, as dbQuery does", async () => {
    for (const sql of ["SELEC 1", "SELECT ?", "SELECT 1; SELECT 2"]) {
      const attendu = await dbQuery(sql).catch((raison: unknown) => raison);
      expect(typeof attendu).toBe("string");
      await expect(dbQueryColonnes(sql)).rejects.toBe(attendu);
    }
  });

  it("refuses a command whose answer is not binary, and bytes that are not an answer", async () => {
    await expect(invokeBinaire("vault_current")).rejects.toBe("réponse inattendue de l'hôte : vault_current");
    const coupee = (await invokeBinaire("db_query_colonnes", { sql: "SELECT 'abc' AS x", params: [] })).slice(
      0,
      40,
    );
    expect(() => lireColonnesBinaires(coupee)).toThrow("réponse binaire illisible");
    expect(() => lireColonnesBinaires(new TextEncoder().encode('{"ok":1}').buffer)).toThrow(
      "réponse binaire illisible",
    );
  });
});
