// @vitest-environment happy-dom
// Changing the tree from the library screens: names edited in place, nodes
// deleted after their confirmation (shown gone at once, back when the
// deletion failed), and subjects and groups put in order by their grip.

import { cleanup, fireEvent, screen, waitFor, within } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { flushLocalWrites, magasinDeLaFenetre } from "../../store/localDB";
import { vivantes } from "../../store/ecriture";
import { parPosition } from "../../store/lectures";
import { backendLent, type BackendEssai } from "../../essais/backendsEssai";
import { afficherLeCours, lisible, nomme } from "../../essais/ecransDuCours";
import { fixerLangue } from "../../src/lib/i18n/langue";
import { definirStockageLocal } from "../../hote/reglagesLocaux";
import { cacheRequetes } from "../../shell/cacheRequetes";
import { api } from "../../shell/api";

let backend: BackendEssai;
beforeEach(async () => {
  fixerLangue("fr");
  definirStockageLocal(null);
  localStorage.clear();
  backend = backendLent(0);
  await magasinDeLaFenetre().charger(backend);
  cacheRequetes.toutPerimer();
});
afterEach(() => {
  cleanup();
  document.body.innerHTML = "";
  fixerLangue(null);
  vi.restoreAllMocks();
});

async function semestreDe(...matieres: string[]) {
  const annee = await api.createYear("PASS");
  const semestre = await api.createSemester(annee.id, "S1");
  const crees = [];
  for (const nom of matieres) crees.push(await api.createSubject(semestre.id, nom));
  return { annee, semestre, matieres: crees };
}

const cartes = () => screen.getAllByRole("article").map((a) => a.getAttribute("aria-label"));

describe("renaming in place", () => {
  it.each([
    { cas: "Enter keeps the trimmed name", saisie: "  DFGSM2 ", fin: "Enter", nom: "DFGSM2", ecrit: true },
    { cas: "leaving the field keeps it too", saisie: "DFGSM2", fin: "blur", nom: "DFGSM2", ecrit: true },
    { cas: "Escape puts the old name back", saisie: "DFGSM2", fin: "Escape", nom: "PASS", ecrit: false },
    { cas: "a blank name changes nothing", saisie: "   ", fin: "Enter", nom: "PASS", ecrit: false },
    { cas: "the same name writes nothing", saisie: " PASS ", fin: "Enter", nom: "PASS", ecrit: false },
  ])("$cas", async ({ saisie, fin, nom, ecrit }) => {
    const annee = await api.createYear("PASS");
    await flushLocalWrites();
    const avant = backend.ecritures.length;
    await afficherLeCours("/library");
    fireEvent.click(await screen.findByRole("button", { name: nomme("Renommer « PASS »") }));
    const champ = screen.getByRole("textbox", { name: nomme("Nouveau nom de « PASS »") });
    fireEvent.change(champ, { target: { value: saisie } });
    if (fin === "blur") fireEvent.blur(champ);
    else fireEvent.keyDown(champ, { key: fin });

    expect(await screen.findByRole("article", { name: nom })).toBeTruthy();
    expect(screen.queryByRole("textbox")).toBeNull();
    await flushLocalWrites();
    expect(vivantes("academic_years").map((a) => a.label)).toEqual([nom]);
    expect(backend.ecritures.length > avant).toBe(ecrit);
    expect(annee.id).toBe(vivantes("academic_years")[0]?.id);
  });

  it("renames a group without asking about its siblings", async () => {
    const { matieres } = await semestreDe("Anatomie");
    const m = matieres[0]!;
    await api.createChapter(m.id, "Os");
    await api.createChapter(m.id, "Muscles");
    await afficherLeCours(`/library/matiere/${m.id}`);
    fireEvent.click(await screen.findByRole("button", { name: nomme("Renommer « Muscles »") }));
    const champ = screen.getByRole("textbox");
    fireEvent.change(champ, { target: { value: "os" } });
    fireEvent.keyDown(champ, { key: "Enter" });
    await waitFor(() => expect(vivantes("chapters").map((c) => c.name)).toEqual(["Os", "os"]));
    expect(screen.queryByRole("alertdialog")).toBeNull();
  });

  it("edits a subject's name and colour together; a blank name keeps the old one", async () => {
    const { semestre, matieres } = await semestreDe("Anatomie");
    await afficherLeCours(`/library/semestre/${semestre.id}`);
    fireEvent.click(await screen.findByRole("button", { name: nomme("Modifier « Anatomie »") }));
    fireEvent.change(screen.getByRole("textbox", { name: "Nom de la matière" }), { target: { value: " " } });
    fireEvent.click(screen.getByRole("radio", { name: "#d50000" }));
    fireEvent.click(screen.getByRole("button", { name: "Enregistrer" }));
    await waitFor(() =>
      expect(vivantes("subjects")[0]).toMatchObject({
        id: matieres[0]!.id,
        name: "Anatomie",
        color: "#d50000",
      }),
    );
  });
});

describe("deleting", () => {
  it.each([
    {
      niveau: "a year",
      page: () => "/library",
      nom: "PASS",
      titre: "Supprimer l'année « PASS » ?",
      table: "academic_years",
    },
    {
      niveau: "a semester",
      page: (ids: Record<string, string>) => `/library/annee/${ids.annee}`,
      nom: "S1",
      titre: "Supprimer le semestre « S1 » ?",
      table: "semesters",
    },
    {
      niveau: "a subject",
      page: (ids: Record<string, string>) => `/library/semestre/${ids.semestre}`,
      nom: "Anatomie",
      titre: "Supprimer la matière « Anatomie » ?",
      table: "subjects",
    },
    {
      niveau: "a group",
      page: (ids: Record<string, string>) => `/library/matiere/${ids.matiere}`,
      nom: "Os",
      titre: "Supprimer le groupe « Os » ?",
      table: "chapters",
    },
  ])("asks before deleting $niveau, then removes it", async ({ page, nom, titre, table }) => {
    const { annee, semestre, matieres } = await semestreDe("Anatomie");
    await api.createChapter(matieres[0]!.id, "Os");
    await afficherLeCours(page({ annee: annee.id, semestre: semestre.id, matiere: matieres[0]!.id }));
    fireEvent.click(await screen.findByRole("button", { name: nomme(`Supprimer « ${nom} »`) }));
    const question = screen.getByRole("alertdialog");
    expect(lisible(question.querySelector("h3")?.textContent)).toBe(titre);
    fireEvent.click(within(question).getByRole("button", { name: "Annuler" }));
    expect(screen.getByRole("article", { name: nom })).toBeTruthy();

    fireEvent.click(screen.getByRole("button", { name: nomme(`Supprimer « ${nom} »`) }));
    fireEvent.click(
      within(screen.getByRole("alertdialog")).getByRole("button", { name: "Supprimer définitivement" }),
    );
    expect(screen.queryByRole("article", { name: nom })).toBeNull();
    await waitFor(() => expect(vivantes(table)).toEqual([]));
  });

  it("shows the node gone at once, and again once a failed deletion was read back", async () => {
    const { semestre } = await semestreDe("Anatomie", "Biochimie");
    let echouer: (raison: unknown) => void = () => undefined;
    const suppression = vi
      .spyOn(api, "deleteSubject")
      .mockImplementation(() => new Promise((_, rejeter) => (echouer = rejeter)));
    vi.spyOn(console, "error").mockImplementation(() => undefined);
    await afficherLeCours(`/library/semestre/${semestre.id}`);
    fireEvent.click(await screen.findByRole("button", { name: nomme("Supprimer « Anatomie »") }));
    fireEvent.click(screen.getByRole("button", { name: "Supprimer définitivement" }));
    expect(cartes()).toEqual(["Biochimie"]);
    await waitFor(() => expect(suppression).toHaveBeenCalledOnce());
    echouer("disque refusé");
    await waitFor(() => expect(cartes()).toEqual(["Anatomie", "Biochimie"]));
  });
});

describe("reordering by the grip", () => {
  const ordreStocke = (table: string) => parPosition(vivantes(table)).map((l) => String(l.name));
  const grip = (nom: string) =>
    screen.getByRole("button", { name: nomme(`Déplacer « ${nom} » (Alt + flèches)`) });

  function glisser(nom: string, sur: string, distance: number) {
    fireEvent.pointerDown(grip(nom), { button: 0, clientX: 10, clientY: 10 });
    const cible = screen.getByRole("article", { name: sur });
    fireEvent.pointerMove(cible, { clientX: 10, clientY: 10 + distance });
    fireEvent.pointerUp(cible, { clientX: 10, clientY: 10 + distance });
  }

  it("moves a dragged subject to the card it is dropped on, and stores 0, 1, 2", async () => {
    const { semestre } = await semestreDe("Anatomie", "Biochimie", "Histologie");
    const appel = vi.spyOn(api, "reorderSubjects");
    await afficherLeCours(`/library/semestre/${semestre.id}`);
    await screen.findByRole("article", { name: "Anatomie" });

    glisser("Anatomie", "Histologie", 5);
    expect(cartes()).toEqual(["Anatomie", "Biochimie", "Histologie"]);
    expect(appel).not.toHaveBeenCalled();

    glisser("Anatomie", "Histologie", 6);
    expect(cartes()).toEqual(["Biochimie", "Histologie", "Anatomie"]);
    await waitFor(() => expect(appel).toHaveBeenCalledWith(semestre.id, expect.any(Array)));
    await waitFor(() => expect(ordreStocke("subjects")).toEqual(["Biochimie", "Histologie", "Anatomie"]));
    expect(parPosition(vivantes("subjects")).map((m) => m.position)).toEqual([0, 1, 2]);
  });

  it("moves a group one place with Alt and an arrow on its grip", async () => {
    const { matieres } = await semestreDe("Anatomie");
    const m = matieres[0]!;
    for (const nom of ["Os", "Muscles", "Nerfs"]) await api.createChapter(m.id, nom);
    const appel = vi.spyOn(api, "reorderChapters");
    await afficherLeCours(`/library/matiere/${m.id}`);
    await screen.findByRole("article", { name: "Os" });

    fireEvent.keyDown(grip("Os"), { key: "ArrowDown" });
    expect(appel).not.toHaveBeenCalled();
    fireEvent.keyDown(grip("Os"), { key: "ArrowDown", altKey: true });
    expect(cartes()).toEqual(["Muscles", "Os", "Nerfs"]);
    fireEvent.keyDown(grip("Nerfs"), { key: "ArrowUp", altKey: true });
    fireEvent.keyDown(grip("Muscles"), { key: "ArrowUp", altKey: true });
    expect(cartes()).toEqual(["Muscles", "Nerfs", "Os"]);
    await waitFor(() => expect(appel).toHaveBeenLastCalledWith(m.id, expect.any(Array)));
    await waitFor(() => expect(ordreStocke("chapters")).toEqual(["Muscles", "Nerfs", "Os"]));
  });
});
