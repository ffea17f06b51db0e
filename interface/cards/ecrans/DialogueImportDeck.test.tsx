// @vitest-environment happy-dom
// The import dialog over this window's store: a sheet read and written, its
// report (notes, cards, skipped notes by reason), a deck file's kept
// progress and its reset, and the place the new deck is filed under.

import { cleanup, fireEvent, render, screen, waitFor } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it } from "vitest";
import { localDB, magasinDeLaFenetre } from "../../store/localDB";
import { vivantes } from "../../store/ecriture";
import { backendLent } from "../../essais/backendsEssai";
import { fixerLangue } from "../../src/lib/i18n/langue";
import { api } from "../../shell/api";
import { DialogueImportDeck } from "./DialogueImportDeck";

beforeEach(async () => {
  fixerLangue("fr");
  await magasinDeLaFenetre().charger(backendLent(0));
});
afterEach(() => {
  cleanup();
  fixerLangue(null);
});

const ouvrir = (nom: string, contenu: string) => {
  let fermes = 0;
  render(
    <DialogueImportDeck
      fichier={new File([contenu], nom)}
      onFermer={() => (fermes += 1)}
      onChangement={() => undefined}
    />,
  );
  return () => fermes;
};

describe("the deck import dialog", () => {
  it("imports a sheet and reports its notes, cards and skipped rows", async () => {
    const fermes = ouvrir(
      "Physiologie rénale.csv",
      "recto;verso\nRôle ?;Filtrer\n;sans recto\nLe {{c1::rein}} {{c2::filtre}}\n",
    );
    await screen.findByText("Physiologie rénale importé");
    expect(screen.getByText("2 notes → 3 cartes")).toBeTruthy();
    expect(screen.getByText("Notes écartées :")).toBeTruthy();
    expect(screen.getByText("1 × carte sans recto")).toBeTruthy();
    expect(vivantes("decks").map((d) => d.name)).toEqual(["Physiologie rénale"]);
    fireEvent.click(screen.getByRole("button", { name: "Terminé" }));
    expect(fermes()).toBe(1);
  });

  it("shows a reading failure with its message and writes nothing", async () => {
    ouvrir("mots.txt", "rein\nfoie\n");
    await screen.findByText(
      "aucune ligne n'a deux colonnes : vérifiez le séparateur (tabulation, point-virgule ou virgule)",
    );
    expect(screen.getByRole("button", { name: "Fermer" })).toBeTruthy();
    expect(vivantes("decks")).toEqual([]);
  });

  it("reports kept progress, starts it over on demand, and files the deck", async () => {
    const annee = await api.createYear("P1");
    const semestre = await api.createSemester(annee.id, "S1");
    const matiere = await api.createSubject(semestre.id, "Néphrologie", null);
    const deck = {
      format: "vantrel-deck",
      version: 1,
      deck: { name: "Reçu" },
      media: ["absente.png"],
      notes: [
        {
          type: "basic",
          fields: { front: "q" },
          scheduling: [
            {
              state: "review",
              reps: 2,
              reviews: [{ rating: 3, stateBefore: "new", reviewedAt: "2026-03-01T10:00:00.000Z" }],
            },
          ],
        },
      ],
    };
    ouvrir("recu.json", JSON.stringify(deck));
    await screen.findByText("progression reprise : 1 carte déjà étudiée, 1 révision dans l'historique");
    expect(screen.getByText("1 image manque dans ce fichier.")).toBeTruthy();
    fireEvent.click(screen.getByRole("button", { name: "repartir de zéro" }));
    await waitFor(() => expect(screen.queryByText(/progression reprise/)).toBeNull());
    expect(vivantes("cards").map((c) => c.state)).toEqual(["new"]);
    expect(vivantes("review_logs")).toEqual([]);
    await waitFor(() => expect(screen.getByRole("option", { name: "Néphrologie" })).toBeTruthy());
    fireEvent.change(screen.getByRole("combobox"), { target: { value: matiere.id } });
    await waitFor(() => expect(localDB.getAllSync("decks")[0]?.subject_id).toBe(matiere.id));
  });
});
