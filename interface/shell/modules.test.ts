import { beforeEach, describe, expect, it } from "vitest";
import {
  aDejaChoisi,
  abonnerModules,
  CLE_MIGRATION_J,
  CLE_MODULES,
  definirModules,
  modulesActifs,
  moduleActif,
  oublierModulesLus,
  unDesModulesActif,
} from "./modules";
import {
  appliquerRegleMethodeDesJ,
  CLE_PARCOURS,
  definirParcours,
  libelleAjoutMethodeDesJ,
  oublierParcoursLu,
  parcoursActuel,
} from "./parcours";
import { definirStockageLocal } from "../hote/reglagesLocaux";

let valeurs: Map<string, string>;

function stockage(initial: Record<string, string> = {}) {
  valeurs = new Map(Object.entries(initial));
  definirStockageLocal({
    getItem: (cle) => valeurs.get(cle) ?? null,
    setItem: (cle, valeur) => void valeurs.set(cle, valeur),
    removeItem: (cle) => void valeurs.delete(cle),
  });
  oublierModulesLus();
  oublierParcoursLu();
}

beforeEach(() => stockage());

describe("modules", () => {
  it.each([
    {
      cas: "never chosen",
      stocke: undefined,
      attendu: ["cours", "flashcards", "qcm", "planning", "j"],
      choisi: false,
    },
    {
      cas: "unreadable",
      stocke: "[cours",
      attendu: ["cours", "flashcards", "qcm", "planning", "j"],
      choisi: false,
    },
    {
      cas: "not a list",
      stocke: '"qcm"',
      attendu: ["cours", "flashcards", "qcm", "planning", "j"],
      choisi: false,
    },
    {
      cas: "only unknown ids",
      stocke: '["docs"]',
      attendu: ["cours", "flashcards", "qcm", "planning", "j"],
      choisi: false,
    },
    { cas: "unknown ids dropped", stocke: '["qcm","docs"]', attendu: ["qcm"], choisi: true },
  ])("reads a list $cas", ({ stocke, attendu, choisi }) => {
    stockage(stocke === undefined ? {} : { [CLE_MODULES]: stocke });
    expect(modulesActifs()).toEqual(attendu);
    expect(aDejaChoisi()).toBe(choisi);
  });

  it("adds the J-method once to a planner list", () => {
    stockage({ [CLE_MODULES]: '["planning"]' });
    expect(modulesActifs()).toEqual(["planning", "j"]);
    expect(valeurs.get(CLE_MODULES)).toBe('["planning","j"]');
    expect(valeurs.get(CLE_MIGRATION_J)).toBe("1");
    // Once migrated, a list without "j" stays so.
    valeurs.set(CLE_MODULES, '["planning"]');
    oublierModulesLus();
    expect(modulesActifs()).toEqual(["planning"]);
  });

  it("leaves a list alone when the migration already ran", () => {
    stockage({ [CLE_MODULES]: '["planning"]', [CLE_MIGRATION_J]: "1" });
    expect(modulesActifs()).toEqual(["planning"]);
  });

  it("stores a set in canonical order, all five for an empty one, and tells subscribers", () => {
    let appels = 0;
    const arreter = abonnerModules(() => appels++);
    definirModules(["j", "qcm", "inconnu", "qcm"]);
    expect(valeurs.get(CLE_MODULES)).toBe('["qcm","j"]');
    expect(moduleActif("qcm") && !moduleActif("cours")).toBe(true);
    expect(unDesModulesActif(["planning", "j"])).toBe(true);
    definirModules([]);
    expect(modulesActifs()).toEqual(["cours", "flashcards", "qcm", "planning", "j"]);
    expect(aDejaChoisi()).toBe(true);
    expect(appels).toBe(2);
    arreter();
  });

  it("survives a storage that refuses everything", () => {
    definirStockageLocal({
      getItem: () => {
        throw new Error("refusé");
      },
      setItem: () => {
        throw new Error("refusé");
      },
      removeItem: () => {},
    });
    oublierModulesLus();
    expect(modulesActifs()).toHaveLength(5);
    definirModules(["qcm"]);
    expect(modulesActifs()).toEqual(["qcm"]);
  });
});

describe("study profile", () => {
  it.each([
    {
      stocke: '{"filiere":"medecine","etape":"externat"}',
      attendu: { filiere: "medecine", etape: "externat" },
    },
    { stocke: '{"filiere":"droit","etape":"externat"}', attendu: { filiere: "droit", etape: null } },
    { stocke: '{"filiere":"autre","etape":"licence"}', attendu: { filiere: "autre", etape: null } },
    { stocke: '{"filiere":"astronomie","etape":"licence"}', attendu: { filiere: null, etape: null } },
    { stocke: "pas du json", attendu: { filiere: null, etape: null } },
  ])("reads $stocke", ({ stocke, attendu }) => {
    stockage({ [CLE_PARCOURS]: stocke });
    expect(parcoursActuel()).toEqual(attendu);
  });

  it("validates what it stores", () => {
    definirParcours({ filiere: "lycee", etape: "master" });
    expect(JSON.parse(valeurs.get(CLE_PARCOURS) ?? "null")).toEqual({ filiere: "lycee", etape: null });
  });

  it("applies the J-method rule of each field", () => {
    expect(appliquerRegleMethodeDesJ(["cours"], "medecine")).toEqual(["cours", "j"]);
    expect(appliquerRegleMethodeDesJ(["cours", "j"], "lettres")).toEqual(["cours"]);
    expect(appliquerRegleMethodeDesJ(["cours", "j"], "sciences")).toEqual(["cours", "j"]);
    expect(appliquerRegleMethodeDesJ(["qcm"], null)).toEqual(["qcm"]);
  });

  it("names the J-method's add action after the EDN profile", () => {
    expect(libelleAjoutMethodeDesJ({ filiere: "medecine", etape: "externat" })).toBe("Ajouter des items");
    expect(libelleAjoutMethodeDesJ({ filiere: "medecine", etape: "internat" })).toBe("Suivre un cours");
  });
});
