// Every French text the interface shows has its English entry: the texts
// written in the interface's sources and the host's own failure texts.
import { describe, expect, it } from "vitest";
import { ANGLAIS, MODULES_ANGLAIS } from "./anglais";
import {
  messagesDeLHote,
  textesDEchec,
  textesDEchecDe,
  textesDeLInterface,
  teteDeMessage,
  type TexteTrouve,
} from "../../../essais/textesDeLInterface";
import { textesHorsTraduction, textesHorsTraductionDe } from "../../../essais/textesHorsTraduction";

function sansEntree(textes: TexteTrouve[]): string[] {
  return textes
    .filter((texte) => !texte.cles.some((cle) => ANGLAIS.has(cle)))
    .map((texte) => `${texte.ou}: ${JSON.stringify(texte.cles.at(-1))}`);
}

const placeholders = (texte: string) => [...texte.matchAll(/\{(\w+)\}/g)].map((m) => m[1]).sort();

describe("the English dictionary", () => {
  it("finds the interface's texts in its sources", () => {
    const cles = textesDeLInterface().flatMap((texte) => texte.cles);
    // A few texts known to be written in the sources, one per way of
    // marking them, so that a broken reader cannot pass silently.
    expect(cles).toEqual(
      expect.arrayContaining([
        "Où ranger tes cours ?",
        "Flashcards uniquement",
        "Le dossier contiendra {db}, {cours} et {decks}. Tu pourras le sauvegarder ou le déplacer comme n'importe quel dossier.",
      ]),
    );
    expect(textesDEchec().flatMap((texte) => texte.cles)).toEqual(
      expect.arrayContaining([
        "Note introuvable.",
        "Cette carte n'existe plus.",
        "Deck de destination inexistant.",
        "Hors ligne",
        "« {} » n'est pas encore arrivé d'iCloud. Vérifie la connexion, puis réessaie.",
      ]),
    );
    expect(messagesDeLHote().flatMap((texte) => texte.cles)).toEqual(
      expect.arrayContaining(["vault non ouvert", "fichier introuvable", "dossier introuvable"]),
    );
  });

  it("has an entry for every French text of the interface", () => {
    expect(sansEntree(textesDeLInterface())).toEqual([]);
  });

  it("has an entry for every failure text the interface throws", () => {
    expect(sansEntree(textesDEchec())).toEqual([]);
  });

  it.each([
    ["a thrown error", `throw new Error("Note introuvable.");`, [["Note introuvable."]]],
    ["a thrown string", "throw `hôte injoignable : ${e}`;", [["hôte injoignable : {}", "hôte injoignable"]]],
    ["a text around a value", "throw `« ${nom} » est absent.`;", [["« {} » est absent."]]],
    ["an error of the domain", `throw new ApiError(HORS_LIGNE, null, true);`, [["Hors ligne"]]],
    [
      "a rejection",
      `rejeter(new Error("transaction annulée")); reject("refusé");`,
      [["transaction annulée"], ["refusé"]],
    ],
    ["a marked constant", `throw new Error(DISPARUE);`, [["Cette carte n'existe plus."]]],
    ["values only, or no text", "throw erreur; throw new Error(`${a}: ${b}`); throw new Error(x);", []],
  ])("finds the failure texts of %s", (_cas, source, attendus) => {
    const constantes = `export const HORS_LIGNE = "Hors ligne";\nexport const DISPARUE = aTraduire("Cette carte n'existe plus.");`;
    const trouves = textesDEchecDe([
      { nom: "constantes.ts", contenu: constantes },
      { nom: "essai.ts", contenu: source },
    ]);
    expect(trouves.map((t) => t.cles)).toEqual(attendus);
  });

  it("has an entry for every failure text of the native host", () => {
    expect(sansEntree(messagesDeLHote())).toEqual([]);
  });

  it("shows no French text that bypasses the translation functions", () => {
    expect(textesHorsTraduction().map((t) => `${t.ou}: ${JSON.stringify(t.texte)}`)).toEqual([]);
  });

  it.each([
    ["a text between tags", `const a = <p>Tout reporter</p>;`, ["Tout reporter"]],
    ["a read attribute", `const a = <b title="Fermer" className="fermer ok" />;`, ["Fermer"]],
    [
      "a template in a read attribute",
      "const a = <i aria-label={`${n} sans plafond`} />;",
      ["{…} sans plafond"],
    ],
    ["a choice shown as a child", `const a = <p>{x ? "Ajout…" : "Ajouter"}</p>;`, ["Ajout…", "Ajouter"]],
    [
      "a phrase built in plain code",
      "const f = (n: number) => `${n} cartes reportées`;",
      ["{…} cartes reportées"],
    ],
    ["a French constant", `export const DECK = "(deck supprimé)";`, ["(deck supprimé)"]],
    [
      "texts through the translation functions",
      `const a = <p title={traduire("Fermer")}>{accorder(n, "{n} carte", "{n} cartes")}{traduire(x ? "Réviser" : "Revoir")}</p>;`,
      [],
    ],
    ["a marked table", `const T = { a: aTraduire("Très difficiles") };`, []],
    [
      "failures and logs",
      'throw new Error(`note invalide : ${n}`); console.warn("[api] échec"); throw "hôte indisponible";',
      [],
    ],
    [
      "names for the program",
      `import x from "./é"; type T = "réglé"; if (a === "déjà") f({ "clé": 1 }); const b = <p className="vif">{n}</p>;`,
      [],
    ],
    ["proper names and single letters", `const a = <p>Orbilane <kbd>F</kbd></p>;`, []],
  ])("finds %s", (_cas, source, attendus) => {
    expect(textesHorsTraductionDe("essai.tsx", source).map((t) => t.texte)).toEqual(attendus);
  });

  it("keeps every placeholder of the French text", () => {
    const fautifs = [...ANGLAIS].filter(([fr, en]) => placeholders(fr).join() !== placeholders(en).join());
    expect(fautifs).toEqual([]);
  });

  it("gives one English text to a key found in two modules", () => {
    const vus = new Map<string, string>();
    const conflits: string[] = [];
    for (const [nom, module] of Object.entries(MODULES_ANGLAIS)) {
      for (const [fr, en] of Object.entries(module)) {
        const avant = vus.get(fr);
        if (avant !== undefined && avant !== en) conflits.push(`${nom}: ${fr}`);
        vus.set(fr, en);
      }
    }
    expect(conflits).toEqual([]);
  });

  it.each([
    ["fichier introuvable : {}", "fichier introuvable"],
    ["vault non ouvert", "vault non ouvert"],
    ["« {} » n'est pas un nom de dossier valable", null],
    ["{} : {} arrive d'iCloud", null],
    ["chemin hors: x", "chemin hors"],
  ])("reads the head of the host text %s", (message, tete) => {
    expect(teteDeMessage(message)).toBe(tete);
  });
});
