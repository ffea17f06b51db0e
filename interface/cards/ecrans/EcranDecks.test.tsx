// @vitest-environment happy-dom
// The decks screen's due figures are what the sessions it opens serve today:
// due cards that sibling burying (or a note set aside) keeps for tomorrow are
// counted apart, and "Revoir" says what it opens when nothing is due.

import { cleanup, fireEvent, render, screen, waitFor, within } from "@testing-library/react";
import { MemoryRouter } from "react-router";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { magasinDeLaFenetre } from "../../store/localDB";
import { writeRow } from "../../store/ecriture";
import { backendLent } from "../../essais/backendsEssai";
import { fixerLangue } from "../../src/lib/i18n/langue";
import { api } from "../../shell/api";
import { buildStudyQueueLocal } from "../magasin/file";
import { buryNoteForToday } from "../magasin/enterrees";
import { saveStudySettings } from "../magasin/reglages";
import { EcransPresents } from "../../shell/ecransPresents";
import { EcranDecks } from "./EcranDecks";

beforeEach(async () => {
  fixerLangue("fr");
  await magasinDeLaFenetre().charger(backendLent(0));
});
afterEach(() => {
  cleanup();
  fixerLangue(null);
  vi.useRealTimers();
});

const fixerHeure = (iso: string) => {
  vi.useFakeTimers({ toFake: ["Date"] });
  vi.setSystemTime(new Date(iso));
};

// One deck: a cloze note of three cards, one rated today (its two siblings
// due), a reversed note with both cards due, a basic note with one due card.
async function deckDuJour(notee: string, hier: string, demain: string) {
  const deck = await api.createDeck("Anatomie");
  const note = (id: string, type: string) => writeRow("notes", id, { deck_id: deck.id, type, fields: {} });
  const carte = (id: string, noteId: string, index: number, due: string) =>
    writeRow("cards", id, { note_id: noteId, template_index: index, state: "review", due, reps: 1 });
  await note("cloze", "cloze");
  await carte("c0", "cloze", 0, demain);
  await carte("c1", "cloze", 1, hier);
  await carte("c2", "cloze", 2, hier);
  await writeRow("review_logs", "l0", {
    card_id: "c0",
    rating: 3,
    state_before: "review",
    reviewed_at: notee,
  });
  await note("inversee", "basic_reversed");
  await carte("i0", "inversee", 0, hier);
  await carte("i1", "inversee", 1, hier);
  await note("basique", "basic");
  await carte("b0", "basique", 0, hier);
  return deck;
}

function ecran() {
  return render(
    <MemoryRouter>
      <div className="ecrans-cartes">
        <EcranDecks />
      </div>
    </MemoryRouter>,
  );
}

const tuile = () => screen.getByLabelText("Anatomie");
const duesDeLaTuile = () =>
  Number(within(tuile()).getByText("dues", { exact: false }).querySelector("strong")?.textContent);
const compteurDues = () => screen.getByTitle("Réviser les cartes dues de tous les decks");

describe("the decks screen's due figures agree with the sessions", () => {
  it.each([
    {
      cas: "burying on: the siblings of the note rated today, and all but one card of the others, wait",
      jour: { maintenant: "2026-03-10T09:00:00.000Z", notee: "2026-03-10T07:30:00.000Z" },
      reglage: async () => undefined,
      dues: 2,
      demain: 3,
    },
    {
      cas: "a daylight-saving day: a rating just after local midnight (23:30 UTC the day before) is today's",
      jour: { maintenant: "2026-03-29T09:00:00.000Z", notee: "2026-03-28T23:30:00.000Z" },
      reglage: async () => undefined,
      dues: 2,
      demain: 3,
    },
    {
      cas: "burying off for the deck and in general: every due card is served",
      jour: { maintenant: "2026-03-10T09:00:00.000Z", notee: "2026-03-10T07:30:00.000Z" },
      reglage: async (deckId: string) => {
        await saveStudySettings(deckId, { enterrerLesSoeurs: false });
        await saveStudySettings(null, { enterrerLesSoeurs: false });
      },
      dues: 5,
      demain: 0,
    },
    {
      cas: "burying on, and the basic note set aside for today",
      jour: { maintenant: "2026-03-10T09:00:00.000Z", notee: "2026-03-10T07:30:00.000Z" },
      reglage: async () => buryNoteForToday("basique"),
      dues: 1,
      demain: 4,
    },
  ])("$cas", async ({ jour, reglage, dues, demain }) => {
    fixerHeure(jour.maintenant);
    const hier = new Date(Date.parse(jour.maintenant) - 86_400_000).toISOString();
    const apresDemain = new Date(Date.parse(jour.maintenant) + 2 * 86_400_000).toISOString();
    const deck = await deckDuJour(jour.notee, hier, apresDemain);
    await reglage(deck.id);
    ecran();

    await waitFor(() => expect(duesDeLaTuile()).toBe(dues));
    const servies = (await buildStudyQueueLocal({ deckId: deck.id })).length;
    const serviesPartout = (await buildStudyQueueLocal({})).length;
    expect({
      tuile: duesDeLaTuile(),
      compteur: Number(within(compteurDues()).getByText(/^\d+$/).textContent),
    }).toEqual({
      tuile: servies,
      compteur: serviesPartout,
    });
    if (demain > 0) {
      expect(within(tuile()).getByText(`+ ${demain} demain`)).toBeTruthy();
      expect(
        within(compteurDues()).getByText(`+ ${demain} gardée${demain > 1 ? "s" : ""} pour demain`),
      ).toBeTruthy();
    } else {
      expect(within(tuile()).queryByText(/demain/)).toBeNull();
      expect(within(compteurDues()).queryByText(/demain/)).toBeNull();
    }
    const reviser = within(tuile()).getByRole("link", { name: "Réviser" });
    expect(reviser.getAttribute("href")).toBe(`/flashcards/${deck.id}/review`);
  });

  it("offers 'Revoir' when everything due waits for tomorrow, and says what it opens", async () => {
    fixerHeure("2026-03-10T09:00:00.000Z");
    const deck = await deckDuJour(
      "2026-03-10T07:30:00.000Z",
      "2026-03-09T09:00:00.000Z",
      "2026-03-12T09:00:00.000Z",
    );
    // Rated today as well: the reversed and basic notes hold nothing more today.
    for (const [id, carte] of [
      ["l1", "i0"],
      ["l2", "b0"],
    ] as const)
      await writeRow("review_logs", id, {
        card_id: carte,
        rating: 3,
        state_before: "review",
        reviewed_at: "2026-03-10T08:00:00.000Z",
      });
    ecran();

    await waitFor(() => expect(within(tuile()).getByText("+ 5 demain")).toBeTruthy());
    expect(duesDeLaTuile()).toBe(0);
    expect(await buildStudyQueueLocal({ deckId: deck.id })).toEqual([]);
    const revoir = within(tuile()).getByRole("link", { name: "Revoir" });
    // French typography puts no-break spaces before ":" and inside « ».
    const titre = (lien: HTMLElement) => lien.getAttribute("title")?.replace(/\u00a0/g, " ");
    expect(titre(revoir)).toBe(
      "Rien à réviser aujourd'hui dans ce deck : la séance dit quand revient sa prochaine carte, et « Réviser à nouveau » y repasse toutes ses cartes.",
    );
    const revoirTout = screen
      .getAllByRole("link", { name: "Revoir" })
      .find((lien) => !tuile().contains(lien)) as HTMLElement;
    expect([revoirTout.getAttribute("href"), titre(revoirTout)]).toEqual([
      "/flashcards/mix",
      "Rien à réviser aujourd'hui : la séance dit quand revient la prochaine carte, et « Réviser à nouveau » y repasse toutes les cartes.",
    ]);
  });
});

describe("the decks screen's first steps", () => {
  const navigateur = () => document.querySelector<HTMLElement>(".navigateur");

  it("with no deck, offers 'Nouveau deck' where it says to create one, and creates it", async () => {
    ecran();
    const vide = await screen.findByText("Aucun deck. Crée-en un pour commencer.");
    const bouton = within(vide.parentElement as HTMLElement).getByRole("button", { name: "Nouveau deck" });
    fireEvent.click(bouton);
    fireEvent.change(screen.getByPlaceholderText("Nom du deck (ex. Anatomie — Foie)"), {
      target: { value: "Anatomie" },
    });
    fireEvent.click(screen.getByRole("button", { name: "Créer" }));
    await waitFor(() => expect(screen.getByLabelText("Anatomie")).toBeTruthy());
    expect((await api.listDecks()).decks.map((d) => d.name)).toEqual(["Anatomie"]);
    expect(navigateur()).toBeNull();
  });

  it("'Créer des cartes' without the studio: a deck to create first, then its editors", async () => {
    ecran();
    await screen.findByText("Aucun deck. Crée-en un pour commencer.");
    const creer = screen.getByRole("button", { name: "Créer des cartes" });
    expect(screen.queryByRole("link", { name: "Créer des cartes" })).toBeNull();
    fireEvent.click(creer);
    expect(screen.getByText(/Les cartes se rangent dans un deck/).textContent?.replace(/\u00a0/g, " ")).toBe(
      "Les cartes se rangent dans un deck : crée-le d'abord.",
    );
    fireEvent.change(screen.getByPlaceholderText("Nom du deck (ex. Anatomie — Foie)"), {
      target: { value: "Anatomie" },
    });
    fireEvent.click(screen.getByRole("button", { name: "Créer" }));
    await waitFor(() => expect(navigateur()).not.toBeNull());
    const ouvert = navigateur() as HTMLElement;
    expect(within(ouvert).getByRole("heading", { name: "Anatomie" })).toBeTruthy();
    expect(within(ouvert).getByRole("button", { name: "Ajouter" })).toBeTruthy();
  });

  it("'Créer des cartes' with decks opens the first deck's editors", async () => {
    await api.createDeck("Anatomie");
    await api.createDeck("Physiologie");
    ecran();
    await screen.findByLabelText("Physiologie");
    fireEvent.click(screen.getByRole("button", { name: "Créer des cartes" }));
    await waitFor(() => expect(navigateur()).not.toBeNull());
    const ouvert = navigateur() as HTMLElement;
    expect(within(ouvert).getByRole("heading", { name: "Anatomie" })).toBeTruthy();
    expect(within(ouvert).getByRole("button", { name: "Ajouter" })).toBeTruthy();
    // The deck's name still opens the browser on its list, not its editors.
    fireEvent.click(within(ouvert).getByRole("button", { name: /Fermer/ }));
    fireEvent.click(
      within(screen.getByLabelText("Physiologie")).getByRole("button", { name: "Physiologie" }),
    );
    await waitFor(() => expect(navigateur()).not.toBeNull());
    expect(within(navigateur() as HTMLElement).queryByRole("button", { name: "Ajouter" })).toBeNull();
  });

  it("'Créer des cartes' is the studio's link once the studio is there", async () => {
    render(
      <MemoryRouter>
        <EcransPresents.Provider value={new Set(["Decks", "Studio"])}>
          <div className="ecrans-cartes">
            <EcranDecks />
          </div>
        </EcransPresents.Provider>
      </MemoryRouter>,
    );
    await screen.findByText("Aucun deck. Crée-en un pour commencer.");
    expect(screen.getByRole("link", { name: "Créer des cartes" }).getAttribute("href")).toBe(
      "/flashcards/studio",
    );
  });
});
