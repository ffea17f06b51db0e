import { describe, expect, it } from "vitest";
import {
  CATALOGUE,
  CATALOGUE_PAR_RANG,
  fullColumns,
  tableSpec,
  type TableName,
  type Valeur,
} from "./catalogue";
import { CONSTRUCTEURS } from "./constructeursDeLignes";
import { decoderLigne, decoderLignesCompactes, decoderMeta, encoderValeur, partCompacte } from "./codecs";
import { createTableSql, quoteIdent, upsertStatement } from "./instructions";

const rang = (liste: readonly { table: string }[], table: string) =>
  liste.findIndex((s) => s.table === table);

describe("catalogue", () => {
  it("creates in list order but visits parents first by rank, where the two differ", () => {
    expect(CATALOGUE.length).toBe(29);
    for (const [avant, apres] of [
      ["deck_deadlines", "study_config"],
      ["j_reglages", "revision_windows"],
      ["autotests", "review_logs"],
    ] as const) {
      expect(rang(CATALOGUE, avant)).toBeLessThan(rang(CATALOGUE, apres));
      expect(rang(CATALOGUE_PAR_RANG, apres)).toBeLessThan(rang(CATALOGUE_PAR_RANG, avant));
    }
    expect(CATALOGUE.filter((s) => s.appendOnly).map((s) => s.table)).toEqual(["review_logs"]);
    expect(CATALOGUE.filter((s) => !s.cols.includes("created_at")).map((s) => s.table)).toEqual([
      "semesters",
      "subjects",
      "documents",
      "review_logs",
    ]);
  });

  it("quotes identifiers and names every catalogue column in an upsert", () => {
    expect(quoteIdent('a"b')).toBe('"a""b"');
    expect(createTableSql(tableSpec("j_reglages")!)).toBe(
      'CREATE TABLE IF NOT EXISTS "j_reglages" ("id" TEXT PRIMARY KEY, "sequence", "fusion", "created_at", "updated_at", "deleted_at", "row_version")',
    );
    const stmt = upsertStatement(tableSpec("j_reglages")!, {
      id: "r",
      sequence: [0, 1, 3],
      fusion: true,
      extra: "jamais écrit",
    });
    expect(stmt.params).toEqual(["r", "[0,1,3]", true, null, null, null, null]);
    expect(stmt.sql).toContain('ON CONFLICT("id") DO UPDATE SET "sequence" = excluded."sequence"');
    expect(fullColumns("j_reglages")).toHaveLength(7);
  });
});

describe("value codecs", () => {
  const notes = tableSpec("notes")!;
  it.each([
    ["ai_generated", 0, false],
    ["ai_generated", 2, true],
    ["ai_generated", "oui", "oui"],
    ["fields", '{"front":"a"}', { front: "a" }],
    ["fields", "[1,2]", [1, 2]],
    ["fields", "{pas du json", "{pas du json"],
    ["deck_id", "12", "12"],
    ["type", null, null],
  ])("reads %s %j as %j", (colonne, brute, attendue) => {
    expect(decoderLigne(notes, { id: "n", [colonne]: brute })[colonne]).toEqual(attendue);
  });

  it.each([
    ["fields", { a: [1] }, '{"a":[1]}'],
    ["fields", "déjà du texte", "déjà du texte"],
    ["ai_generated", false, false],
    ["deck_id", undefined, null],
  ])("writes %s %j as %j", (colonne, valeur, attendue) => {
    expect(encoderValeur(notes, colonne, valeur)).toEqual(attendue);
  });

  it.each([
    ['{"a":1}', { a: 1 }],
    ["null", undefined],
    ["pas du json", undefined],
    [null, undefined],
  ])("reads the meta text %j as %j", (texte, attendue) => {
    expect(decoderMeta(texte)).toEqual(attendue);
  });

  it("makes compact rows into the objects of the row form, keys in the same order", () => {
    const colonnes = ["ai_generated", "en_plus", "fields", "id", "row_version", "type"];
    const lignes = [
      [1, "gardé", '{"front":"a"}', "n1", null, "basic"],
      [0, null, "{pas du json", 7, null, null],
      [null, 2.5, null, null, null, "cloze"],
    ];
    const attendues = lignes.map((v) =>
      decoderLigne(notes, Object.fromEntries(colonnes.map((c, k) => [c, v[k] ?? null]))),
    );
    // row_version, null in every row, comes as null instead of its list.
    const parColonne = colonnes.map((c, k) => (c === "row_version" ? null : lignes.map((v) => v[k] ?? null)));
    const obtenues = decoderLignesCompactes(notes, colonnes, parColonne, lignes.length);
    expect(obtenues).toEqual(attendues);
    expect(obtenues.map((l) => Object.keys(l))).toEqual(attendues.map((l) => Object.keys(l)));
    expect(obtenues[1]).toMatchObject({ id: "7", ai_generated: false, fields: "{pas du json" });
    expect(obtenues[2]!.id).toBe("");
    expect(decoderLignesCompactes(notes, colonnes, [[], [], [], [], [], []], 0)).toEqual([]);
  });

  it("cuts the values of fixed-width text and number columns out of their text, whatever path the table goes", () => {
    const logs = tableSpec("review_logs")!;
    const colonnes = [...fullColumns("review_logs")].sort();
    const ligneNumero = (r: number) =>
      Object.fromEntries(
        colonnes.map((c) => [
          c,
          c === "id"
            ? `id-${r}`
            : c === "reviewed_at"
              ? `2026-03-2${r}T01:00:00.000Z`
              : c === "rating"
                ? r
                : c === "stability" && r === 0
                  ? -1.5e-300
                  : null,
        ]),
      );
    const attendues = [0, 1, 2].map((r) => decoderLigne(logs, ligneNumero(r)));
    const enColonnes = (avecEnPlus: boolean) =>
      colonnes.map((c) =>
        c === "id"
          ? { largeur: 4, texte: "id-0id-1id-2" }
          : c === "reviewed_at"
            ? { largeur: 24, texte: attendues.map((l) => l.reviewed_at).join("") }
            : c === "rating"
              ? { largeur: 4, nombres: "0   1   2   " }
              : c === "stability"
                ? { largeur: 22, nombres: `${"-1.5e-300".padEnd(22)}${"".padEnd(22)}${"null".padEnd(22)}` }
                : avecEnPlus && c === "card_id"
                  ? ["a", null, "b"]
                  : null,
      );
    const obtenues = decoderLignesCompactes(logs, colonnes, enColonnes(false), 3);
    expect(obtenues).toEqual(attendues);
    expect(obtenues.map((l) => Object.keys(l))).toEqual(attendues.map((l) => Object.keys(l)));
    const avecCartes = decoderLignesCompactes(logs, colonnes, enColonnes(true), 3);
    expect(avecCartes.map((l) => [l.id, l.card_id, l.reviewed_at])).toEqual([
      ["id-0", "a", "2026-03-20T01:00:00.000Z"],
      ["id-1", null, "2026-03-21T01:00:00.000Z"],
      ["id-2", "b", "2026-03-22T01:00:00.000Z"],
    ]);
    expect(avecCartes.map((l) => Object.keys(l))).toEqual(attendues.map((l) => Object.keys(l)));
  });

  // Values that meet every decoding rule, whatever the column.
  const valeursEssai: Valeur[] = ["texte", '{"a":[1]}', "{pas du json", 0, 1, 2.5, null, true, 7];

  it.each(Object.keys(CONSTRUCTEURS))(
    "makes the rows of %s read with all its columns as the generic way does",
    (table) => {
      const spec = tableSpec(table)!;
      const colonnes = [...fullColumns(table as TableName)].sort();
      expect(CONSTRUCTEURS[table as TableName]!.colonnes).toBe(colonnes.join(","));
      // Row r gives column k the value r + k along the list: every column
      // meets every value.
      const parColonne = colonnes.map((_, k) =>
        valeursEssai.map((_, r) => valeursEssai[(r + k) % valeursEssai.length]!),
      );
      const attendues = valeursEssai.map((_, r) =>
        decoderLigne(spec, Object.fromEntries(colonnes.map((c, k) => [c, parColonne[k]![r]!]))),
      );
      const obtenues = decoderLignesCompactes(spec, colonnes, parColonne, valeursEssai.length);
      expect(obtenues).toEqual(attendues);
      // A view of a row reads what the row holds, column by column.
      const part = partCompacte(spec, colonnes, parColonne, valeursEssai.length);
      attendues.forEach((attendue, r) => {
        const vue = part.vue(r);
        expect(Object.fromEntries(colonnes.map((c) => [c, vue[c]]))).toEqual(attendue);
      });
      expect(obtenues.map((l) => Object.keys(l))).toEqual(attendues.map((l) => Object.keys(l)));
      // A column null in every row comes as null: the rows hold null there.
      const sansId = colonnes.findIndex((c) => c !== "id");
      const nulle = decoderLignesCompactes(
        spec,
        colonnes,
        parColonne.map((liste, k) => (k === sansId ? null : liste)),
        valeursEssai.length,
      );
      expect(nulle.map((l) => l[colonnes[sansId]!])).toEqual(valeursEssai.map(() => null));
      expect(nulle.map((l) => Object.keys(l))).toEqual(attendues.map((l) => Object.keys(l)));
      // With one more column than its own, the read goes the generic way.
      const enPlus = decoderLignesCompactes(
        spec,
        [...colonnes, "zz_en_plus"],
        [...parColonne, parColonne[0]!],
        valeursEssai.length,
      );
      expect(enPlus.map((l) => l.zz_en_plus)).toEqual(parColonne[0]);
    },
  );
});
