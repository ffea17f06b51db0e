// @vitest-environment happy-dom
import { cleanup, fireEvent, render, screen, waitFor } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { fixerLangue, type Langue } from "../../src/lib/i18n/langue";
import { definirStockageLocal } from "../../hote/reglagesLocaux";
import type { ResumeDeck, ResumeNote } from "../../shell/api";
import { NavigateurDeck } from "./NavigateurDeck";

const { api } = vi.hoisted(() => ({
  api: {
    listDeckNotes: vi.fn(async () => ({ total: 0, suspended: 0, notes: [] as ResumeNote[] })),
    setNoteSuspended: vi.fn(async () => ({ changed: 0 })),
    moveNotes: vi.fn(async () => ({ moved: 0 })),
    deleteNote: vi.fn(async () => undefined),
    checkDuplicate: vi.fn(async () => ({ duplicate: false })),
  },
}));
vi.mock("../../shell/api", () => ({ api }));
vi.mock("../notes/magasinImages", () => ({
  urlImage: vi.fn(async () => "data:image/gif;base64,R0lGODlhAQABAAAAACw="),
  enregistrerImage: vi.fn(async () => "img:x.png"),
  supprimerImage: vi.fn(async () => undefined),
}));

const DECK: ResumeDeck = {
  id: "d",
  name: "Cardio",
  chapterId: null,
  subjectId: null,
  badge: null,
  badgeCouleur: null,
  total: 2,
  due: 0,
  fresh: 2,
};

const note = (type: string, fields: Record<string, unknown>, cardCount: number): ResumeNote => ({
  id: `n-${type}`,
  type,
  fields: fields as ResumeNote["fields"],
  aiGenerated: false,
  createdAt: "2026-03-01T08:00:00.000Z",
  cardCount,
  suspendedCount: 0,
  sourceDocumentId: null,
});

beforeEach(() => {
  definirStockageLocal(null);
  localStorage.clear();
  vi.clearAllMocks();
});
afterEach(() => {
  cleanup();
  fixerLangue(null);
});

const ouvrir = () =>
  render(
    <NavigateurDeck deck={DECK} decks={[DECK]} onFermer={() => undefined} onChangement={() => undefined} />,
  );

describe("the deck browser's card titles", () => {
  it.each<{
    langue: Langue;
    type: string;
    fields: Record<string, unknown>;
    cartes: number;
    titres: string[];
  }>([
    {
      langue: "fr",
      type: "cloze",
      fields: { text: "{{c1::a}} {{c3::b}}" },
      cartes: 2,
      titres: ["Trou 1", "Trou 3"],
    },
    {
      langue: "fr",
      type: "cloze",
      fields: { text: "{{c7::a}} {{c2::b}} {{c2::c}}" },
      cartes: 2,
      titres: ["Trou 2", "Trou 7"],
    },
    {
      langue: "en",
      type: "cloze",
      fields: { text: "{{c2::a}} {{c5::b}}" },
      cartes: 2,
      titres: ["Hole 2", "Hole 5"],
    },
    {
      langue: "fr",
      type: "basic_reversed",
      fields: { front: "a", back: "b" },
      cartes: 2,
      titres: ["Recto → verso", "Verso → recto"],
    },
    { langue: "fr", type: "cloze", fields: { text: "{{c4::seul}}" }, cartes: 1, titres: [] },
  ])("names a $type note's cards $titres ($langue)", async ({ langue, type, fields, cartes, titres }) => {
    fixerLangue(langue);
    api.listDeckNotes.mockResolvedValue({ total: 1, suspended: 0, notes: [note(type, fields, cartes)] });
    ouvrir();
    await waitFor(() => expect(document.querySelectorAll(".apercu-carte").length).toBe(Math.max(1, cartes)));
    expect([...document.querySelectorAll(".apercu-carte h4")].map((h) => h.textContent)).toEqual(titres);
  });
});

describe("the quick-add type", () => {
  it("is remembered through the local settings", async () => {
    fixerLangue("fr");
    ouvrir();
    fireEvent.click(screen.getByRole("button", { name: "Nouvelle carte" }));
    fireEvent.click(screen.getByRole("button", { name: "Basique" }));
    cleanup();
    ouvrir();
    fireEvent.click(screen.getByRole("button", { name: "Nouvelle carte" }));
    expect(screen.getByRole("button", { name: "Basique" }).getAttribute("aria-pressed")).toBe("true");
  });

  it("opens on cloze when the page refuses its storage", async () => {
    fixerLangue("fr");
    const lecture = vi.spyOn(localStorage, "getItem").mockImplementation(() => {
      throw new DOMException("refusé", "SecurityError");
    });
    const ecriture = vi.spyOn(localStorage, "setItem").mockImplementation(() => {
      throw new DOMException("plein", "QuotaExceededError");
    });
    try {
      ouvrir();
      fireEvent.click(screen.getByRole("button", { name: "Nouvelle carte" }));
      expect(screen.getByRole("button", { name: "Cloze" }).getAttribute("aria-pressed")).toBe("true");
      fireEvent.click(screen.getByRole("button", { name: "Basique" }));
      expect(screen.getByRole("button", { name: "Basique" }).getAttribute("aria-pressed")).toBe("true");
    } finally {
      lecture.mockRestore();
      ecriture.mockRestore();
    }
  });
});
