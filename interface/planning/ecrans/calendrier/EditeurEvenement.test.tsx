// @vitest-environment happy-dom
import { cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it } from "vitest";
import { fixerLangue } from "../../../src/lib/i18n/langue";
import { brouillonHoraire, type Brouillon } from "../../calendrier/brouillon";
import { EditeurEvenement } from "./EditeurEvenement";

const TYPES = [
  { id: "cm", name: "CM", color: "#3f51b5", position: 0 },
  { id: "ed", name: "ED", color: "#8e24aa", position: 1 },
];
let enregistres: Brouillon[];

beforeEach(() => {
  fixerLangue("fr");
  enregistres = [];
  render(
    <EditeurEvenement
      initial={brouillonHoraire("2026-09-01")}
      types={TYPES}
      matieres={[{ id: "ana", libelle: "Anatomie (L1 · S1)" }]}
      onEnregistrer={async (b) => void enregistres.push(b)}
      onSupprimer={() => undefined}
      onFermer={() => undefined}
    />,
  );
});
afterEach(() => {
  cleanup();
  fixerLangue(null);
});

const titre = () => screen.getByPlaceholderText("Titre (ex. CM Anatomie)");
const type = () => screen.getByRole("combobox", { name: "Type" }) as HTMLSelectElement;
const taper = (texte: string) => fireEvent.change(titre(), { target: { value: texte } });
const enregistrer = () => screen.getByRole("button", { name: "Enregistrer" });

describe("the editor re-types the event as its title is typed", () => {
  it.each([
    ["CM Anatomie", "cm", false],
    ["TD physio", "ed", false],
    ["Partiel d'anatomie", "__exam__", true],
    ["Collège", "__none__", false],
  ])("%s → %s", (texte, attendu, matiere) => {
    taper(texte);
    expect(type().value).toBe(attendu);
    expect(screen.queryByRole("combobox", { name: "Matière" }) !== null).toBe(matiere);
  });

  it("stops after a type is picked by hand", () => {
    taper("CM ");
    fireEvent.change(type(), { target: { value: "__none__" } });
    taper("Partiel");
    expect(type().value).toBe("__none__");
  });
});

it("a weekly event cannot be saved without Jusqu'au", () => {
  taper("CM Anatomie");
  fireEvent.change(screen.getByRole("combobox", { name: "Répétition" }), { target: { value: "weekly" } });
  expect(enregistrer()).toHaveProperty("disabled", true);
  fireEvent.change(screen.getByLabelText("Jusqu'au"), { target: { value: "2026-09-15" } });
  expect(enregistrer()).toHaveProperty("disabled", false);
});

it("the duration buttons set the end and light up", () => {
  fireEvent.click(screen.getByRole("button", { name: "30 min" }));
  expect((screen.getByLabelText("Fin") as HTMLInputElement).value).toBe("08:30");
  expect(screen.getByRole("button", { name: "30 min" }).className).toBe("allume");
});
