import { describe, expect, it } from "vitest";
import { operationAdmise } from "./controle";
import { AVANCE_ADMISE_MS, HorlogeLogique } from "./horlogeLogique";
import { jsonCanonique } from "./jsonCanonique";
import { appliquerEntrees, entreesChangees, entreesDe, valeurDEntree } from "./metaJournalisee";
import { lirePaquet, nomDePaquet, prefixeDeNoms, textesDePaquets } from "./paquets";
import { AT_MAX, lireInstant } from "./versions";
import { CATALOGUE_ESSAI } from "../essais/lien/catalogueEssai";

describe("JSON canonique", () => {
  it.each([
    [null, "null"],
    [undefined, "null"],
    [{ b: 1, a: [true, null, "x"] }, '{"a":[true,null,"x"],"b":1}'],
    [{ z: undefined, é: 1, E: 2, a: { d: 1, c: 2 } }, '{"E":2,"a":{"c":2,"d":1},"é":1}'],
    [[{ y: 1, x: 2 }], '[{"x":2,"y":1}]'],
    [1.5, "1.5"],
    ['gu"il', '"gu\\"il"'],
  ])("%j s'écrit %s", (valeur, texte) => {
    expect(jsonCanonique(valeur)).toBe(texte);
  });
});

describe("horloge logique", () => {
  it("monte strictement même quand l'horloge du système recule", () => {
    let maintenant = 10_000;
    const h = new HorlogeLogique(() => maintenant);
    const a = h.tic();
    maintenant = 5_000;
    const b = h.tic();
    expect([a, b]).toEqual([10_000, 10_001]);
  });

  it("suit un temps observé raisonnable, pas au-delà de maintenant plus la marge admise", () => {
    const h = new HorlogeLogique(() => 1_000_000);
    h.observer(1_000_500);
    expect(h.tic()).toBe(1_000_501);
    h.observer(1_000_000 + 10 * 365 * 86_400_000);
    expect(h.valeur).toBe(1_000_000 + AVANCE_ADMISE_MS);
  });

  // Literal rule: c = 2^53, and c + 1 === c: ticks stop increasing.
  it("reste strictement croissante après avoir vu un temps proche de 2^53", () => {
    const h = new HorlogeLogique(() => 1_767_600_000_000);
    h.observer(2 ** 53);
    const a = h.tic();
    const b = h.tic();
    expect(b).toBeGreaterThan(a);
    expect(a).toBeLessThan(1_767_600_000_000 + AVANCE_ADMISE_MS + 2);
  });

  it("passe au-delà d'un temps connu pour une clé, même hors de la marge, sans entraîner l'horloge", () => {
    const h = new HorlogeLogique(() => 1_000);
    const loin = 1_000 + 5 * AVANCE_ADMISE_MS;
    expect(h.ticApres(loin)).toBe(loin + 1);
    expect(h.tic()).toBeLessThanOrEqual(1_000 + AVANCE_ADMISE_MS + 2);
  });
});

describe("paquets", () => {
  it("nomme les paquets d'après l'heure UTC, six caractères aléatoires et l'index", () => {
    const prefixe = prefixeDeNoms(Date.UTC(2026, 0, 5, 8), () => 0);
    expect(nomDePaquet(prefixe, 0)).toBe("20260105T080000000Z-000000-0.zst");
    expect(prefixeDeNoms(Date.UTC(2026, 0, 5, 8), () => 0.999999999)).toMatch(
      /^20260105T080000000Z-[0-9a-z]{6}$/,
    );
  });

  it("coupe avant l'opération qui dépasserait la taille et garde toujours au moins une opération", () => {
    const op = (n: number) => ({
      t: "meta" as const,
      cle: "postitTypes",
      entree: "*",
      valeur: "x".repeat(n),
      at: 1,
    });
    const taille = JSON.stringify(op(10)).length;
    const entete = { appareil: "A", nom: "Mac", ecrit: "2026-01-05T08:00:00.000Z" };
    const textes = textesDePaquets([op(10), op(10), op(10), op(5000)], entete, 2 * taille);
    expect(textes.map((t) => (lirePaquet(t) as { ops: unknown[] }).ops.length)).toEqual([2, 1, 1]);
    expect(JSON.parse(textes[0]!)).toMatchObject({ v: 1, appareil: "A", nom: "Mac", ecrit: entete.ecrit });
    expect(Object.keys(JSON.parse(textes[0]!))).toEqual(["v", "appareil", "nom", "ecrit", "ops"]);
  });

  it("coupe à 4 000 000 caractères par défaut", () => {
    const grosse = {
      t: "meta" as const,
      cle: "postitTypes",
      entree: "*",
      valeur: "x".repeat(1_500_000),
      at: 1,
    };
    const textes = textesDePaquets([grosse, grosse, grosse], { appareil: "A", nom: "Mac", ecrit: "" });
    expect(textes).toHaveLength(2);
  });

  it.each([
    ["{", "illisible"],
    ["[1]", "illisible"],
    ['{"v":2,"ops":[]}', "autre-version"],
    ['{"v":1,"ops":{}}', "autre-version"],
    ['{"v":1,"ops":[]}', "paquet"],
  ])("%s se lit comme %s", (texte, genre) => {
    expect(lirePaquet(texte).genre).toBe(genre);
  });
});

describe("versions des lignes", () => {
  it.each([
    ["2026-01-05T08:00:00.000Z", Date.UTC(2026, 0, 5, 8)],
    ["2026-01-05T09:00:00.000+01:00", Date.UTC(2026, 0, 5, 8)],
    ["+010000-01-01T00:00:00.000Z", Date.UTC(10000, 0, 1)],
    // Read in the local zone by the platform: two devices would disagree.
    ["2026-01-05 08:00:00", null],
    ["2026-01-05", null],
    [12, null],
  ])("%j vaut %s", (texte, ms) => {
    expect(lireInstant(texte)).toBe(ms);
  });
});

describe("contrôle des opérations reçues", () => {
  const ligne = { id: "n1", deck_id: "d", updated_at: "2026-01-05T08:00:00.000Z" };
  const at = Date.UTC(2026, 0, 5, 8);
  it.each([
    ["table inconnue", { t: "put", table: "secrets", row: ligne, at }],
    ["colonne inconnue", { t: "put", table: "notes", row: { ...ligne, pirate: 1 }, at }],
    [
      "clé __proto__ dans la ligne",
      { t: "put", table: "notes", row: JSON.parse('{"id":"n1","__proto__":{"x":1}}'), at },
    ],
    ["id numérique", { t: "put", table: "notes", row: { ...ligne, id: 7 }, at }],
    ["ligne en liste", { t: "put", table: "notes", row: [ligne], at }],
    ["temps en texte", { t: "put", table: "notes", row: ligne, at: String(at) }],
    ["temps non fini", { t: "del", table: "notes", id: "n1", at: Number.NaN }],
    ["temps négatif", { t: "del", table: "notes", id: "n1", at: -1 }],
    ["temps fractionnaire", { t: "del", table: "notes", id: "n1", at: 1.5 }],
    ["temps proche de 2^53", { t: "del", table: "notes", id: "n1", at: 2 ** 53 - 1 }],
    ["temps au-delà du maximum", { t: "del", table: "notes", id: "n1", at: AT_MAX + 1 }],
    ["suppression sans id texte", { t: "del", table: "notes", id: 3, at }],
    ["clé méta non journalisée", { t: "meta", cle: "lien.lus", entree: "*", valeur: 1, at }],
    ["entrée de carte __proto__", { t: "meta", cle: "docFiles", entree: "__proto__", valeur: { a: 1 }, at }],
    ["entrée d'entier autre que *", { t: "meta", cle: "postitTypes", entree: "x", valeur: 1, at }],
    ["membre d'ensemble à 1", { t: "meta", cle: "deckArchivesVues", entree: "m", valeur: 1, at }],
    ["méta sans valeur", { t: "meta", cle: "postitTypes", entree: "*", at }],
    ["genre inconnu", { t: "drop", table: "notes", at }],
  ])("refuse : %s", (_cas, brute) => {
    expect(operationAdmise(brute, CATALOGUE_ESSAI)).toBeNull();
  });

  it("accepte une mise à jour et lui donne la version de son temps", () => {
    expect(operationAdmise({ t: "put", table: "notes", row: { id: "n1" }, at }, CATALOGUE_ESSAI)).toEqual({
      t: "put",
      table: "notes",
      row: { id: "n1", updated_at: "2026-01-05T08:00:00.000Z" },
      at,
    });
  });
});

describe("entrées des clés méta journalisées", () => {
  it.each([
    ["entier", ["a"], ["a"], []],
    ["entier", undefined, null, []],
    ["entier", ["a"], ["b"], [{ entree: "*", valeur: ["b"] }]],
    ["entier", ["a"], undefined, [{ entree: "*", valeur: null }]],
    [
      "ensemble",
      ["a", "b"],
      ["b", "c", "c"],
      [
        { entree: "c", valeur: true },
        { entree: "a", valeur: null },
      ],
    ],
    [
      "carte",
      { x: 1, y: { p: 1 }, z: 3 },
      { x: 1, y: { p: 2 }, w: null },
      [
        { entree: "y", valeur: { p: 2 } },
        { entree: "w", valeur: null },
        { entree: "z", valeur: null },
      ],
    ],
  ] as const)("%s : %j → %j", (genre, ancien, nouveau, entrees) => {
    expect(entreesChangees(genre, ancien as never, nouveau as never)).toEqual(entrees);
  });

  it("rebâtit une valeur à partir de ses entrées, dans l'ordre", () => {
    expect(
      appliquerEntrees("carte", { x: 1 }, [
        { entree: "y", valeur: 2 },
        { entree: "x", valeur: null },
      ]),
    ).toEqual({ y: 2 });
    expect(
      appliquerEntrees(
        "ensemble",
        ["a", "b"],
        [
          { entree: "c", valeur: true },
          { entree: "a", valeur: null },
        ],
      ),
    ).toEqual(["b", "c"]);
    expect(appliquerEntrees("entier", [1], [{ entree: "*", valeur: null }])).toBeNull();
    expect(entreesDe("carte", { x: 1, y: null })).toEqual([
      { entree: "x", valeur: 1 },
      { entree: "y", valeur: null },
    ]);
    expect(valeurDEntree("ensemble", ["a"], "a")).toBe(true);
    expect(valeurDEntree("carte", {}, "constructor")).toBeNull();
  });
});
