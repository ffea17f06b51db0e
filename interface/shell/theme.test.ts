// @vitest-environment happy-dom
import { afterEach, beforeEach, describe, expect, it } from "vitest";
import {
  appliquerTheme,
  basculerTheme,
  choisirTheme,
  CLE_THEME,
  suivreLeThemeDuSysteme,
  themeEffectif,
} from "./theme";
import { definirStockageLocal } from "../hote/reglagesLocaux";

let valeurs: Map<string, string>;
let systemeSombre = false;
const ecouteurs = new Set<() => void>();

beforeEach(() => {
  valeurs = new Map();
  definirStockageLocal({
    getItem: (cle) => valeurs.get(cle) ?? null,
    setItem: (cle, valeur) => void valeurs.set(cle, valeur),
    removeItem: (cle) => void valeurs.delete(cle),
  });
  systemeSombre = false;
  window.matchMedia = ((requete: string) => ({
    get matches() {
      return requete.includes("dark") && systemeSombre;
    },
    addEventListener: (_: string, rappel: () => void) => ecouteurs.add(rappel),
    removeEventListener: (_: string, rappel: () => void) => ecouteurs.delete(rappel),
  })) as unknown as typeof window.matchMedia;
});

afterEach(() => ecouteurs.clear());

const changerSysteme = (sombre: boolean) => {
  systemeSombre = sombre;
  for (const rappel of [...ecouteurs]) rappel();
};

describe("theme", () => {
  it("follows the system in automatic mode, also when it changes", () => {
    const arreter = suivreLeThemeDuSysteme();
    appliquerTheme();
    expect(document.documentElement.dataset.theme).toBe("light");
    changerSysteme(true);
    expect(document.documentElement.dataset.theme).toBe("dark");
    arreter();
  });

  it("keeps a stored choice whatever the system says", () => {
    const arreter = suivreLeThemeDuSysteme();
    choisirTheme("light");
    changerSysteme(true);
    expect([themeEffectif(), document.documentElement.dataset.theme]).toEqual(["light", "light"]);
    choisirTheme("auto");
    expect(valeurs.has(CLE_THEME)).toBe(false);
    expect(document.documentElement.dataset.theme).toBe("dark");
    arreter();
  });

  it("toggles by storing the opposite of the effective theme", () => {
    changerSysteme(true);
    basculerTheme();
    expect(valeurs.get(CLE_THEME)).toBe("light");
    basculerTheme();
    expect(valeurs.get(CLE_THEME)).toBe("dark");
  });
});
