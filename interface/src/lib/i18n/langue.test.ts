import { afterEach, describe, expect, it } from "vitest";
import { createElement, isValidElement, type ReactNode } from "react";
import { fixerLangue, langueDeLAppareil, localeCourante } from "./langue";
import { accorder, traduire, traduireAvecElements, traduireEnContexte, traduireErreur } from "./traduire";
import { typographieFrancaise } from "./typographie";

afterEach(() => fixerLangue(null));

describe("langueDeLAppareil", () => {
  it.each([
    { cas: "Switzerland is French-speaking", stockee: null, langues: ["de-CH"], attendu: "fr" },
    { cas: "the first tag decides", stockee: null, langues: ["en-US", "fr"], attendu: "en" },
    { cas: "an underscore separates like a hyphen", stockee: null, langues: ["pt_BR"], attendu: "en" },
    { cas: "no language at all", stockee: null, langues: [], attendu: "fr" },
    { cas: "only empty tags", stockee: null, langues: ["", "  "], attendu: "fr" },
    { cas: "English in Canada", stockee: null, langues: ["en-CA"], attendu: "fr" },
    { cas: "empty tags are skipped", stockee: null, langues: ["", "fr-FR"], attendu: "fr" },
    { cas: "French in any case", stockee: null, langues: ["FR"], attendu: "fr" },
    { cas: "a script part before the country", stockee: null, langues: ["zh-Hant-TW", "fr"], attendu: "en" },
    { cas: "the country after a script part", stockee: null, langues: ["ar-Arab-MA"], attendu: "fr" },
    { cas: "a stored English beats French browsers", stockee: "en", langues: ["fr-FR", "fr"], attendu: "en" },
    { cas: "a stored French beats English browsers", stockee: "fr", langues: ["en-GB"], attendu: "fr" },
    { cas: "an unknown stored value is automatic", stockee: "de", langues: ["en-GB"], attendu: "en" },
  ])("$cas", ({ stockee, langues, attendu }) => {
    expect(langueDeLAppareil(stockee, langues)).toBe(attendu);
  });

  it("gives the locale for dates and numbers", () => {
    fixerLangue("fr");
    expect(localeCourante(["en-GB"])).toBe("fr-FR");
    fixerLangue("en");
    expect(localeCourante(["de-DE", "en-GB"])).toBe("en-GB");
    expect(localeCourante(["de-DE"])).toBe("en-US");
  });
});

describe("translation", () => {
  it("keeps the French key, with French spacing, and fills placeholders", () => {
    fixerLangue("fr");
    expect(traduire("Où ranger tes cours ?")).toBe("Où ranger tes cours\u202f?");
    expect(traduire("Écriture locale impossible : {erreur}. Vérifie", { erreur: "a : b" })).toBe(
      "Écriture locale impossible\u00a0: a : b. Vérifie",
    );
    expect(traduire("{n} sur {total}", { n: 3 })).toBe("3 sur {total}");
  });

  it("gives the English entry, or the French key when there is none", () => {
    fixerLangue("en");
    expect(traduire("Où ranger tes cours ?")).toBe("Where should your courses go?");
    expect(traduire("Une phrase sans entrée : {x}", { x: 1 })).toBe("Une phrase sans entrée : 1");
  });

  it("chooses the singular for 0 in French and the plural in English", () => {
    fixerLangue("fr");
    expect(accorder(0, "{n} carte", "{n} cartes")).toBe("0 carte");
    expect(accorder(1, "{n} carte", "{n} cartes")).toBe("1 carte");
    expect(accorder(-1.5, "{n} carte", "{n} cartes")).toBe("-1.5 carte");
    expect(accorder(2, "{n} carte", "{n} cartes")).toBe("2 cartes");
    fixerLangue("en");
    expect(accorder(0, "{n} carte", "{n} cartes")).toBe("0 cards");
    expect(accorder(1, "{n} carte", "{n} cartes")).toBe("1 card");
    expect(accorder(-1, "{n} carte", "{n} cartes")).toBe("-1 card");
  });

  it("looks up a context first in English", () => {
    fixerLangue("en");
    // No qualified entry: the plain one.
    expect(traduireEnContexte("onglet", "Planning")).toBe("Planner");
    fixerLangue("fr");
    expect(traduireEnContexte("onglet", "Planning")).toBe("Planning");
  });

  it("puts elements where the placeholders are", () => {
    fixerLangue("en");
    const morceaux: ReactNode[] = traduireAvecElements(
      "Le dossier contiendra {db}, {cours} et {decks}. Tu pourras le sauvegarder ou le déplacer comme n'importe quel dossier.",
      { db: createElement("code", null, "orbilane.db"), cours: "Cours/", decks: "Decks/" },
    );
    expect(morceaux[0]).toBe("The folder will hold ");
    expect(isValidElement(morceaux[1])).toBe(true);
    expect(morceaux.at(-1)).toBe(". You can back it up or move it like any other folder.");
    expect(morceaux).toHaveLength(7);
  });
});

describe("traduireErreur", () => {
  it.each([
    { cas: "a whole key", message: "vault non ouvert", attendu: "vault not open" },
    {
      cas: "a known head and its detail",
      message: "fichier introuvable : Cours/a.pdf",
      attendu: "file not found: Cours/a.pdf",
    },
    {
      cas: "a head with a long host explanation",
      message: "dossier introuvable : /x/y. Rien n'a été effacé.",
      attendu: "folder not found: /x/y. Rien n'a été effacé.",
    },
    {
      cas: "a colon without a space before it",
      message: "hôte injoignable: refused",
      attendu: "host unreachable: refused",
    },
    { cas: "an unknown head", message: "disk I/O error : x", attendu: "disk I/O error : x" },
    { cas: "a colon at the very start", message: " : vault non ouvert", attendu: " : vault non ouvert" },
    { cas: "a system text", message: "database is locked", attendu: "database is locked" },
    {
      cas: "a known text around a value",
      message: "« poly.txt » n'est pas encore arrivé d'iCloud. Vérifie la connexion, puis réessaie.",
      attendu: "“poly.txt” has not arrived from iCloud yet. Check the connection, then try again.",
    },
    {
      cas: "a value holding special characters",
      message: "« a (1) [x].pdf » n'est pas encore arrivé d'iCloud. Vérifie la connexion, puis réessaie.",
      attendu: "“a (1) [x].pdf” has not arrived from iCloud yet. Check the connection, then try again.",
    },
    { cas: "a thrown interface text", message: "Note introuvable.", attendu: "Note not found." },
    {
      cas: "an interface head and its detail",
      message: "paquet illisible : a.json",
      attendu: "unreadable package: a.json",
    },
    { cas: "a lone value", message: "« x »", attendu: "« x »" },
  ])("English: $cas", ({ message, attendu }) => {
    fixerLangue("en");
    expect(traduireErreur(message)).toBe(attendu);
  });

  it("French: the message itself, with French spacing", () => {
    fixerLangue("fr");
    expect(traduireErreur("fichier introuvable : Cours/a.pdf")).toBe(
      "fichier introuvable\u00a0: Cours/a.pdf",
    );
  });
});

describe("typographieFrancaise", () => {
  it.each([
    ["Qu'est-ce que tu viens faire ici ?", "Qu'est-ce que tu viens faire ici\u202f?"],
    ["« {titre} » a été modifié", "«\u00a0{titre}\u00a0» a été modifié"],
    ["Attention ; fini !", "Attention\u202f; fini\u202f!"],
    ["http://exemple.fr: rien", "http://exemple.fr: rien"],
  ])("%s", (avant, apres) => {
    expect(typographieFrancaise(avant)).toBe(apres);
  });
});
