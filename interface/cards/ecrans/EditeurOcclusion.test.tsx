// @vitest-environment happy-dom
import { act, cleanup, fireEvent, render, screen, waitFor } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { fixerLangue } from "../../src/lib/i18n/langue";
import { definirStockageLocal, ecrireReglage } from "../../hote/reglagesLocaux";
import { templateIndexesFor } from "../notes/templates";
import type { NoteFields } from "../notes/types";
import { EditeurOcclusion } from "./EditeurOcclusion";

const { api, images } = vi.hoisted(() => {
  return {
    api: {
      updateNote: vi.fn(async (_id: string, _champs: unknown) => undefined),
      createNote: vi.fn(async () => ({ noteId: "n", cards: 1 })),
    },
    images: {
      enregistrerImage: vi.fn(async (image: Blob) => `img:${(image as File).name}`),
      supprimerImage: vi.fn(async (_cle: string) => undefined),
      urlImage: vi.fn(async () => "data:image/gif;base64,R0lGODlhAQABAAAAACw="),
    },
  };
});
vi.mock("../../shell/api", () => ({ api }));
vi.mock("../notes/magasinImages", () => images);

beforeEach(() => {
  // The page's own storage, behind the local-settings helpers.
  definirStockageLocal(null);
  localStorage.clear();
  fixerLangue("fr");
  vi.clearAllMocks();
});
afterEach(() => {
  cleanup();
  fixerLangue(null);
});

const MODE = "vantrel.occMode";
const masque = (id: string, g?: number) => ({ id, x: 0.1, y: 0.1, w: 0.2, h: 0.2, ...(g ? { g } : {}) });
const compteur = () => screen.getByTestId("compteur-occlusion").textContent?.replace(/\s+/g, " ");
const modeChoisi = () =>
  screen.getAllByRole("button", { pressed: true }).find((b) => b.closest(".barre-outils"))?.textContent;

describe("editing an occlusion note", () => {
  it.each([
    { cas: "two masks without a group", masques: [masque("a"), masque("b")], compte: "2 masques · 2 cartes" },
    {
      cas: "one mask of group 1 and two without",
      masques: [masque("a", 1), masque("b"), masque("c")],
      compte: "3 masques · 3 cartes",
    },
    {
      cas: "groups 2, 2 and one without",
      masques: [masque("a", 2), masque("b", 2), masque("c")],
      compte: "3 masques · 2 cartes",
    },
  ])("in group mode, $cas: counts and saves the cards the note has", async ({ masques, compte }) => {
    const fields: NoteFields = { imageKey: "img:fond.png", mode: "group", occlusions: masques };
    const avant = templateIndexesFor("image_occlusion", fields).length;
    render(<EditeurOcclusion deckId="d" note={{ id: "n", fields }} onTermine={() => undefined} />);
    expect(compteur()).toBe(compte);
    await waitFor(() =>
      expect(screen.getByRole("button", { name: "Enregistrer les modifications" })).toBeTruthy(),
    );
    fireEvent.click(screen.getByRole("button", { name: "Enregistrer les modifications" }));
    await waitFor(() => expect(api.updateNote).toHaveBeenCalled());
    const enregistres = api.updateNote.mock.calls[0]![1];
    expect(templateIndexesFor("image_occlusion", enregistres)).toHaveLength(avant);
  });

  it.each([
    { mode: "n'importe quoi", attendu: "Tout caché" },
    { mode: undefined, attendu: "Tout caché" },
    { mode: "hideOne", attendu: "Un seul caché" },
    { mode: "group", attendu: "Groupement" },
  ])("opens a note of mode $mode in « $attendu », whatever mode was used last", ({ mode, attendu }) => {
    ecrireReglage(MODE, mode === "group" ? "hideOne" : "group");
    const fields: NoteFields = { imageKey: "img:fond.png", mode, occlusions: [masque("a")] };
    render(<EditeurOcclusion deckId="d" note={{ id: "n", fields }} />);
    expect(modeChoisi()).toBe(attendu);
  });

  it("opens a new note in the last-used mode", () => {
    ecrireReglage(MODE, "hideOne");
    render(<EditeurOcclusion deckId="d" />);
    expect(modeChoisi()).toBe("Un seul caché");
  });

  it("works, in the default mode, when the page refuses its storage", () => {
    const lecture = vi.spyOn(localStorage, "getItem").mockImplementation(() => {
      throw new DOMException("refusé", "SecurityError");
    });
    const ecriture = vi.spyOn(localStorage, "setItem").mockImplementation(() => {
      throw new DOMException("plein", "QuotaExceededError");
    });
    try {
      expect(() => localStorage.getItem(MODE)).toThrow();
      render(<EditeurOcclusion deckId="d" />);
      expect(modeChoisi()).toBe("Tout caché");
      fireEvent.click(screen.getByRole("button", { name: "Groupement" }));
      expect(modeChoisi()).toBe("Groupement");
    } finally {
      lecture.mockRestore();
      ecriture.mockRestore();
    }
  });
});

describe("an image chosen in the occlusion editor", () => {
  const choisir = async (nom: string) => {
    const champ = document.querySelector('input[type="file"]') as HTMLInputElement;
    await act(async () => {
      fireEvent.change(champ, { target: { files: [new File(["x"], nom, { type: "image/png" })] } });
    });
    await waitFor(() => expect(images.enregistrerImage).toHaveBeenCalled());
  };

  it.each([
    {
      cas: "left unsaved",
      geste: async () => cleanup(),
      supprimees: ["img:a.png"],
    },
    {
      cas: "removed",
      geste: async () => fireEvent.click(screen.getByRole("button", { name: "Retirer l'image" })),
      supprimees: ["img:a.png"],
    },
    {
      cas: "replaced by another one",
      geste: async () => {
        await choisir("b.png");
        await waitFor(() => expect(images.enregistrerImage).toHaveBeenCalledTimes(2));
      },
      supprimees: ["img:a.png"],
    },
  ])("leaves « _Images » when $cas", async ({ geste, supprimees }) => {
    render(<EditeurOcclusion deckId="d" />);
    await choisir("a.png");
    await geste();
    await waitFor(() => expect(images.supprimerImage.mock.calls.map((c) => c[0])).toEqual(supprimees));
  });

  // A mask dragged on the image, which is 100 × 100 pixels on screen.
  const tracer = () => {
    const fond = document.querySelector(".fond-occlusion") as HTMLElement;
    fond.getBoundingClientRect = () => ({ left: 0, top: 0, width: 100, height: 100 }) as DOMRect;
    fond.setPointerCapture = () => undefined;
    fireEvent.pointerDown(fond, { pointerId: 1, button: 0, pointerType: "mouse", clientX: 10, clientY: 10 });
    fireEvent.pointerMove(fond, { pointerId: 1, clientX: 40, clientY: 40 });
    fireEvent.pointerUp(fond, { pointerId: 1, clientX: 40, clientY: 40 });
  };

  it("stays once a note uses it, and a note's own image always stays", async () => {
    render(<EditeurOcclusion deckId="d" />);
    await choisir("a.png");
    await waitFor(() => expect(document.querySelector(".fond-occlusion")).toBeTruthy());
    tracer();
    expect(compteur()).toBe("1 masque · 1 carte");
    fireEvent.click(screen.getByRole("button", { name: "Ajouter 1 carte" }));
    await waitFor(() => expect(api.createNote).toHaveBeenCalled());
    cleanup();
    const fields: NoteFields = { imageKey: "img:fond.png", mode: "hideAll", occlusions: [masque("a")] };
    render(<EditeurOcclusion deckId="d" note={{ id: "n", fields }} />);
    cleanup();
    await new Promise((fini) => setTimeout(fini, 0));
    expect(images.supprimerImage).not.toHaveBeenCalled();
  });
});

describe("a failure of the occlusion editor", () => {
  it.each([
    {
      langue: "en" as const,
      attendu: "The image failed: image missing from this Orbilane folder: img:a.png",
    },
    {
      langue: "fr" as const,
      attendu: "Échec de l'image\u00a0: image absente de ce dossier Orbilane\u00a0: img:a.png",
    },
  ])("is shown in the interface's language ($langue)", async ({ langue, attendu }) => {
    fixerLangue(langue);
    images.enregistrerImage.mockRejectedValueOnce(
      new Error("image absente de ce dossier Orbilane : img:a.png"),
    );
    render(<EditeurOcclusion deckId="d" />);
    const champ = document.querySelector('input[type="file"]') as HTMLInputElement;
    fireEvent.change(champ, { target: { files: [new File(["x"], "a.png", { type: "image/png" })] } });
    await waitFor(() => expect(document.querySelector(".avertissement")?.textContent).toBe(attendu));
  });
});
