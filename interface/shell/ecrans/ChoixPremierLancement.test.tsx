// @vitest-environment happy-dom
import { cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it } from "vitest";
import { fixerLangue } from "../../src/lib/i18n/langue";
import { ChoixPremierLancement } from "./ChoixPremierLancement";
import { CLE_MODULES, oublierModulesLus } from "../modules";
import { CLE_PARCOURS, oublierParcoursLu } from "../parcours";
import { definirStockageLocal } from "../../hote/reglagesLocaux";
import type { NomEcran } from "../tableDesRoutes";

let valeurs: Map<string, string>;
let fermetures: number;

beforeEach(() => {
  valeurs = new Map();
  definirStockageLocal({
    getItem: (cle) => valeurs.get(cle) ?? null,
    setItem: (cle, valeur) => void valeurs.set(cle, valeur),
    removeItem: (cle) => void valeurs.delete(cle),
  });
  oublierModulesLus();
  oublierParcoursLu();
  fixerLangue("fr");
  fermetures = 0;
  render(<ChoixPremierLancement onFerme={() => fermetures++} />);
});

afterEach(() => {
  cleanup();
  fixerLangue(null);
});

const caseDe = (libelle: string) =>
  screen.getByRole("checkbox", { name: new RegExp(`^${libelle}`) }) as HTMLInputElement;
const cochees = () =>
  ["Cours", "Flashcards", "QCM", "Planning", "Méthode des J"].filter((libelle) => caseDe(libelle).checked);
const choisirFiliere = (valeur: string) =>
  fireEvent.change(screen.getByRole("combobox"), { target: { value: valeur } });
const clicDehors = () => fireEvent.mouseDown(document.querySelector(".surcouche") as Element);

describe("first-run chooser", () => {
  it("starts with every module ticked and the matching profile highlighted", () => {
    expect(cochees()).toHaveLength(5);
    expect(screen.getByRole("button", { name: "Tout" }).getAttribute("aria-pressed")).toBe("true");
    fireEvent.click(screen.getByRole("button", { name: "QCM uniquement" }));
    expect(cochees()).toEqual(["QCM"]);
    expect(screen.getByRole("button", { name: "Tout" }).getAttribute("aria-pressed")).toBe("false");
  });

  it("follows the field's J-method rule and shows the field's note", () => {
    choisirFiliere("lettres");
    expect(cochees()).not.toContain("Méthode des J");
    expect(screen.getByText(/Utile pour les auteurs et les notions/)).toBeTruthy();
    choisirFiliere("medecine");
    expect(cochees()).toContain("Méthode des J");
    expect(screen.getByText(/Les items des EDN s'ajoutent à l'externat/)).toBeTruthy();
    fireEvent.click(screen.getByRole("radio", { name: "Externat (EDN)" }));
    expect(screen.getByText(/Avec les 367 items des EDN/)).toBeTruthy();
    // Changing the field clears the year.
    choisirFiliere("sante");
    expect((screen.getAllByRole("radio") as HTMLInputElement[]).some((radio) => radio.checked)).toBe(false);
  });

  it("does not save an empty list on a click outside", () => {
    fireEvent.click(screen.getByRole("button", { name: "QCM uniquement" }));
    fireEvent.click(caseDe("QCM"));
    expect(cochees()).toEqual([]);
    expect((screen.getByRole("button", { name: "Terminé" }) as HTMLButtonElement).disabled).toBe(true);
    clicDehors();
    expect(valeurs.has(CLE_MODULES)).toBe(false);
    expect(fermetures).toBe(0);
    expect(screen.getByRole("dialog")).toBeTruthy();
  });

  it("saves the modules and the profile on a click outside", () => {
    fireEvent.click(screen.getByRole("button", { name: "Cours et flashcards" }));
    choisirFiliere("droit");
    fireEvent.click(screen.getByRole("radio", { name: "Master" }));
    clicDehors();
    expect(JSON.parse(valeurs.get(CLE_MODULES) ?? "null")).toEqual(["cours", "flashcards", "j"]);
    expect(JSON.parse(valeurs.get(CLE_PARCOURS) ?? "null")).toEqual({ filiere: "droit", etape: "master" });
    expect(fermetures).toBe(1);
  });

  it("saves with Terminé, but a click inside the dialog saves nothing", () => {
    fireEvent.mouseDown(screen.getByRole("dialog"));
    expect(fermetures).toBe(0);
    fireEvent.click(screen.getByRole("button", { name: "Terminé" }));
    expect(JSON.parse(valeurs.get(CLE_MODULES) ?? "null")).toHaveLength(5);
    expect(fermetures).toBe(1);
  });
});

describe("modules whose screens are not built yet", () => {
  const MODULES_AFFICHES = ["Cours", "Flashcards", "QCM", "Planning", "Méthode des J"];
  const bientot = () =>
    MODULES_AFFICHES.filter((libelle) =>
      (caseDe(libelle).closest("label") as HTMLElement).textContent?.includes("Bientôt"),
    );
  const profilsBientot = () =>
    ["Tout", "Flashcards uniquement", "QCM uniquement", "Cours et flashcards"].filter(
      (nom) => screen.getByRole("button", { name: nom }).getAttribute("title") !== null,
    );

  it.each<{ cas: string; construits?: ReadonlySet<NomEcran>; modules: string[]; profils: string[] }>([
    {
      cas: "with the screens built today (flashcards, courses, QCM and the planner's calendar)",
      modules: [],
      profils: [],
    },
    {
      cas: "once the QCM and planner screens land",
      construits: new Set<NomEcran>(["Decks", "Review", "Qcm", "Planning"]),
      modules: ["Cours"],
      profils: [],
    },
  ])("are marked as coming, $cas, and can still be ticked", ({ construits, modules, profils }) => {
    cleanup();
    render(<ChoixPremierLancement onFerme={() => fermetures++} construits={construits} />);
    expect({ modules: bientot(), profils: profilsBientot() }).toEqual({ modules, profils });
    for (const libelle of modules)
      // French typography puts a no-break space before ":".
      expect(
        caseDe(libelle)
          .closest("label")
          ?.textContent?.replace(/\u00a0/g, " "),
      ).toContain("Pas encore d'écran : ton choix est gardé pour quand il arrivera.");
    fireEvent.click(caseDe("Cours"));
    expect(caseDe("Cours").checked).toBe(false);
  });
});
