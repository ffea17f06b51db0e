// @vitest-environment happy-dom
// What the library pages show and remember: the semester kept for « Cours »
// (forgotten when it is gone), the subject cards' counts, colours and lines,
// the groups with their documents, and the semester panel.

import { cleanup, fireEvent, screen, waitFor, within } from "@testing-library/react";
import { describe, expect, it, vi } from "vitest";
import { removeRow, vivante, vivantes, writeRow, type Patch } from "../../store/ecriture";
import { afficherLeCours, lisible, nomme, preparerLesEcransDuCours } from "../../essais/ecransDuCours";
import { ecrireReglage, lireReglage } from "../../hote/reglagesLocaux";
import { cacheRequetes } from "../../shell/cacheRequetes";
import { api } from "../../shell/api";
import { entreeDuCours } from "../semestreRetenu";
import { suivre } from "../../planning/j/methodeDesJ";

preparerLesEcransDuCours(() => vi.useRealTimers());

const adresse = () => screen.getByTestId("adresse").textContent;
const SEMESTRE = "vantrel.lastSemester";

async function semestreDe(...matieres: string[]) {
  const annee = await api.createYear("DFGSM2");
  const semestre = await api.createSemester(annee.id, "S3");
  const crees = [];
  for (const nom of matieres) crees.push(await api.createSubject(semestre.id, nom));
  return { annee, semestre, matieres: crees };
}

describe("the remembered semester", () => {
  it("is the semester page's, or the subject page's semester, and « Cours » leads there", async () => {
    const { semestre, matieres } = await semestreDe("Anatomie");
    const autre = await api.createSemester((await api.createYear("DFGSM3")).id, "S5");
    expect(entreeDuCours()).toBe("/library");
    await afficherLeCours(`/library/semestre/${semestre.id}`);
    await waitFor(() => expect(lireReglage(SEMESTRE)).toBe(semestre.id));
    expect(entreeDuCours()).toBe(`/library/semestre/${semestre.id}`);

    ecrireReglage(SEMESTRE, autre.id);
    cleanup();
    await afficherLeCours(`/library/matiere/${matieres[0]!.id}`);
    await waitFor(() => expect(lireReglage(SEMESTRE)).toBe(semestre.id));
  });

  it("is forgotten when its page finds it gone, and the page goes back to /library", async () => {
    const { semestre } = await semestreDe("Anatomie");
    ecrireReglage(SEMESTRE, semestre.id);
    // Deleted on another device: the row arrives deleted.
    await removeRow("semesters", semestre.id);
    await afficherLeCours(`/library/semestre/${semestre.id}`);
    await waitFor(() => expect(adresse()).toBe("/library"));
    expect(lireReglage(SEMESTRE)).toBeNull();
    expect(entreeDuCours()).toBe("/library");
    expect(await screen.findByRole("article", { name: "DFGSM2" })).toBeTruthy();
  });

  it("is kept while a tree from before is shown and fetched again", async () => {
    const { semestre } = await semestreDe("Anatomie");
    ecrireReglage(SEMESTRE, semestre.id);
    await afficherLeCours(`/library/semestre/${semestre.id}`);
    expect(await screen.findByRole("article", { name: "Anatomie" })).toBeTruthy();
    expect([adresse(), lireReglage(SEMESTRE)]).toEqual([`/library/semestre/${semestre.id}`, semestre.id]);
  });
});

describe("the subjects of a semester", () => {
  it("draws subjects without colour from the palette by their place, and a stored colour as it is", async () => {
    const { semestre } = await semestreDe(...["A", "B", "C", "D", "E", "F", "G", "H", "I"]);
    await api.updateSubject((await api.tree())[0]!.semesters[0]!.subjects[1]!.id, { color: "#123456" });
    await afficherLeCours(`/library/semestre/${semestre.id}`);
    const couleur = async (nom: string) =>
      (await screen.findByRole("article", { name: nom })).style.borderTopColor.toLowerCase();
    expect(await couleur("D")).toBe("#e67c73");
    expect(await couleur("I")).toBe("#3f51b5");
    expect(await couleur("B")).toBe("#123456");
  });

  it("says each subject's groups, handouts, cards and status, and switches to lines (remembered)", async () => {
    vi.useFakeTimers({ toFake: ["Date"] });
    vi.setSystemTime(new Date("2026-03-29T09:00:00.000Z"));
    const { semestre, matieres } = await semestreDe("Anatomie", "Biochimie", "Histologie");
    const [anat, bioch] = [matieres[0]!, matieres[1]!];
    const chapitre = await api.createChapter(anat.id, "Os");
    await writeRow("documents", "d1", { chapter_id: chapitre.id, subject_id: anat.id, title: "Fémur" });
    await writeRow("documents", "d2", { subject_id: bioch.id, title: "Enzymes" });
    const deck = await api.createDeck("Os", chapitre.id);
    const neuf = await api.createNote(deck.id, "basic", { front: "a", back: "b" });
    // Due tonight at 23:30 (Paris, summer time from today): today's.
    const carteDue = vivantes("cards").find((c) => c.note_id === neuf.note.id)!;
    await writeRow("cards", carteDue.id, {
      state: "review",
      scheduled_days: 3,
      due: "2026-03-29T21:30:00.000Z",
    });
    await api.createNote(deck.id, "basic", { front: "c", back: "d" });
    await writeRow("decks", "kb", { name: "Enzymes", subject_id: bioch.id });
    await api.createNote("kb", "basic", { front: "e", back: "f" });

    await afficherLeCours(`/library/semestre/${semestre.id}`);
    const carte = async (nom: string) =>
      lisible((await screen.findByRole("article", { name: nom })).textContent);
    await waitFor(async () => expect(await carte("Anatomie")).toContain("1 à revoir aujourd'hui"));
    expect(await carte("Anatomie")).toContain("1 groupe · 1 poly");
    expect(await carte("Anatomie")).toContain("2 cartes");
    expect(await carte("Biochimie")).toContain("1 nouvelle carte");
    expect(await carte("Histologie")).toContain("Pas encore commencée");
    expect(await carte("Histologie")).toContain("aucune");
    expect(
      within(await screen.findByRole("article", { name: "Anatomie" }))
        .getByRole("img")
        .getAttribute("title"),
    ).toBe("1 neuves · 0 en apprentissage · 1 jeunes · 0 mûres");

    fireEvent.click(screen.getByRole("button", { name: "Lignes" }));
    expect(lireReglage("orbilane.vueMatieres")).toBe("lignes");
    const tableau = screen.getByRole("table");
    expect(
      within(tableau)
        .getAllByRole("columnheader")
        .map((c) => c.textContent),
    ).toEqual(["Matière", "Groupes", "Cartes"]);
    expect(within(tableau).getAllByRole("row")[3]?.textContent).toContain("pas de cartes");
    expect(screen.getByText("Le chiffre orange compte les cartes à revoir aujourd'hui.")).toBeTruthy();
    cleanup();
    await afficherLeCours(`/library/semestre/${semestre.id}`);
    expect(await screen.findByRole("table")).toBeTruthy();
  });
});

describe("the groups of a subject", () => {
  it("invites to add a group when there is none", async () => {
    const { matieres } = await semestreDe("Anatomie");
    await afficherLeCours(`/library/matiere/${matieres[0]!.id}`);
    expect(await screen.findByText("Ajoute un groupe : les documents se rangent dedans.")).toBeTruthy();
  });

  it("lists each group's documents in their order, then the subject's unfiled ones", async () => {
    const { matieres } = await semestreDe("Anatomie", "Biochimie");
    const [anat, bioch] = [matieres[0]!, matieres[1]!];
    const os = await api.createChapter(anat.id, "Os");
    await api.createChapter(anat.id, "Vide");
    const doc = (id: string, valeurs: Patch) => writeRow("documents", id, valeurs);
    await doc("d1", { chapter_id: os.id, subject_id: anat.id, title: "Tibia", position: 2 });
    await doc("d2", { chapter_id: os.id, subject_id: anat.id, title: "Fémur", position: 1, kind: "image" });
    await doc("d3", { subject_id: anat.id, title: "Plan du cours", kind: "docx", page_count: 4 });
    await doc("d4", { subject_id: bioch.id, title: "Ailleurs" });
    await doc("d5", { chapter_id: os.id, title: "Supprimé" });
    await removeRow("documents", "d5");

    await afficherLeCours(`/library/matiere/${anat.id}`);
    const groupe = await screen.findByRole("article", { name: "Os" });
    await waitFor(() =>
      expect(
        within(groupe)
          .getAllByRole("listitem")
          .map((li) => li.querySelector(".titre")?.textContent),
      ).toEqual(["Fémur", "Tibia"]),
    );
    expect(within(groupe).getByText("2 documents")).toBeTruthy();
    expect(lisible(screen.getByRole("article", { name: "Vide" }).textContent)).toContain(
      "Rien encore ici. « Importer », dans le groupe, y met un PDF. Un poly d'un autre groupe s'y glisse aussi.",
    );
    expect(screen.getByRole("heading", { name: "Non classés · à ranger dans un groupe" })).toBeTruthy();
    expect(lisible(screen.getByRole("listitem", { name: "Plan du cours" }).textContent)).toBe(
      "⋮⋮Word4 p.Plan du cours",
    );
    expect(screen.queryByText("Ailleurs")).toBeNull();
    fireEvent.click(screen.getByRole("button", { name: "Liste" }));
    expect(lireReglage("vantrel.docsView")).toBe("list");
    expect(screen.queryByRole("link", { name: "Ouvrir" })).toBeNull();
  });

  it("asks before deleting a document", async () => {
    const { matieres } = await semestreDe("Anatomie");
    const os = await api.createChapter(matieres[0]!.id, "Os");
    await writeRow("documents", "d1", { chapter_id: os.id, title: "Fémur" });
    const suppression = vi.spyOn(api, "deleteDocument");
    try {
      await afficherLeCours(`/library/matiere/${matieres[0]!.id}`);
      fireEvent.click(await screen.findByRole("button", { name: nomme("Supprimer « Fémur »") }));
      const question = screen.getByRole("alertdialog");
      expect(lisible(question.querySelector("h3")?.textContent)).toBe("Supprimer « Fémur » ?");
      expect(question.textContent).toContain(
        "Le document et ses annotations seront supprimés définitivement, y compris le fichier dans le dossier Orbilane. Action irréversible.",
      );
      fireEvent.click(within(question).getByRole("button", { name: "Supprimer définitivement" }));
      await waitFor(() => expect(screen.queryByText("Fémur")).toBeNull());
      expect(suppression.mock.calls).toEqual([["d1"]]);
      expect(vivante("documents", "d1")).toBeUndefined();
    } finally {
      suppression.mockRestore();
    }
  });
});

describe("a subject's documents", () => {
  async function matiereAvecDocuments() {
    const { matieres } = await semestreDe("Anatomie");
    const anat = matieres[0]!;
    const os = await api.createChapter(anat.id, "Os");
    const muscles = await api.createChapter(anat.id, "Muscles");
    await writeRow("documents", "d1", {
      chapter_id: os.id,
      subject_id: anat.id,
      title: "Fémur",
      position: 1,
    });
    await writeRow("documents", "d2", {
      chapter_id: os.id,
      subject_id: anat.id,
      title: "Tibia",
      position: 2,
    });
    await writeRow("documents", "d3", { subject_id: anat.id, title: "Plan", kind: "text", position: 3 });
    await afficherLeCours(`/library/matiere/${anat.id}`);
    return { os, muscles };
  }
  const passes = (id: string) =>
    vivantes("doc_passes")
      .filter((p) => p.document_id === id)
      .map((p) => [p.rank, p.minutes])
      .sort((a, b) => Number(a[0]) - Number(b[0]));
  const cercles = (document: string) =>
    within(screen.getByRole("group", { name: nomme(`Passages sur « ${document} »`) })).getAllByRole("button");

  it("declares a pass with its time, several at once after a question, and takes them back", async () => {
    // Fémur is followed with the méthode des J: its status closes the tooltip.
    await suivre({ genre: "poly", cibleId: "d1" });
    await matiereAvecDocuments();
    await screen.findByRole("article", { name: "Os" });
    const bulle = () =>
      screen.getByRole("group", { name: nomme("Passages sur « Fémur »") }).getAttribute("title") ?? "";
    expect(lisible(bulle())).toBe(
      "Jamais déclaré — clique un rond quand tu l'as relu.\nMéthode des J : le J0 sera ton premier rond",
    );
    expect(
      screen.getByRole("group", { name: nomme("Passages sur « Tibia »") }).getAttribute("title"),
    ).not.toMatch(/Méthode des J/);
    // The first empty circle asks for the time; empty still counts.
    fireEvent.click(cercles("Fémur")[0]!);
    const duree = screen.getByRole("dialog", { name: nomme("Combien de temps y as-tu passé ?") });
    fireEvent.change(within(duree).getByPlaceholderText("45"), { target: { value: "50" } });
    fireEvent.click(within(duree).getByRole("button", { name: "Enregistrer" }));
    await waitFor(() => expect(passes("d1")).toEqual([[1, 50]]));
    await waitFor(() => expect(cercles("Fémur")[0]!.getAttribute("aria-pressed")).toBe("true"));

    // Circle 4 after one pass: three in all would be declared at once.
    fireEvent.click(cercles("Fémur")[3]!);
    const question = screen.getByRole("alertdialog", { name: nomme("Déclarer 4 passages d'un coup ?") });
    fireEvent.click(within(question).getByRole("button", { name: "Oui, 4 au total" }));
    await waitFor(() =>
      expect(passes("d1")).toEqual([
        [1, 50],
        [2, null],
        [3, null],
        [4, null],
      ]),
    );
    await waitFor(() =>
      expect(cercles("Fémur").filter((c) => c.getAttribute("aria-pressed") === "true")).toHaveLength(4),
    );
    expect(
      screen.getByRole("group", { name: nomme("Passages sur « Fémur »") }).getAttribute("title"),
    ).toMatch(/^1\. .+ — 50 min\n2\. /);

    // The last filled circle takes itself back; an earlier one keeps itself.
    fireEvent.click(cercles("Fémur")[3]!);
    await waitFor(() => expect(passes("d1")).toHaveLength(3));
    fireEvent.click(cercles("Fémur")[0]!);
    await waitFor(() => expect(passes("d1")).toEqual([[1, 50]]));

    // Escape on the time question declares nothing.
    fireEvent.click(cercles("Tibia")[0]!);
    fireEvent.keyDown(window, { key: "Escape" });
    expect(screen.queryByRole("dialog", { name: nomme("Combien de temps y as-tu passé ?") })).toBeNull();
    expect(passes("d2")).toEqual([]);
  });

  it("files an unfiled document into a group from its menu, and renames it in place", async () => {
    const { muscles } = await matiereAvecDocuments();
    const premiere = await screen.findByRole("listitem", { name: "Plan" });
    fireEvent.click(within(premiere).getByRole("button", { name: nomme("Renommer « Plan »") }));
    const saisie = within(premiere).getByRole("textbox", { name: nomme("Nouveau nom de « Plan »") });
    fireEvent.change(saisie, { target: { value: "  Plan du cours " } });
    fireEvent.keyDown(saisie, { key: "Enter" });
    await waitFor(() => expect(vivante("documents", "d3")?.title).toBe("Plan du cours"));
    const carte = await screen.findByRole("listitem", { name: "Plan du cours" });
    // Pasted text cannot be opened outside the app.
    expect(within(carte).queryByRole("button", { name: "Ouvrir hors de l'app" })).toBeNull();
    fireEvent.click(
      within(carte).getByRole("button", { name: nomme("Autres actions sur « Plan du cours »") }),
    );
    fireEvent.click(screen.getByRole("menuitem", { name: "Ranger dans un groupe" }));
    const tiroir = screen.getByRole("dialog", { name: nomme("Dans quel groupe ?") });
    fireEvent.click(within(tiroir).getByRole("button", { name: "Muscles" }));
    await waitFor(() => expect(vivante("documents", "d3")?.chapter_id).toBe(muscles.id));
    await waitFor(() =>
      expect(
        within(screen.getByRole("article", { name: "Muscles" })).getByText("Plan du cours"),
      ).toBeTruthy(),
    );
    expect(screen.queryByRole("heading", { name: "Non classés · à ranger dans un groupe" })).toBeNull();
  });

  it("moves a document onto another group's card and reorders a group by dragging the grip", async () => {
    const { muscles } = await matiereAvecDocuments();
    const os = await screen.findByRole("article", { name: "Os" });
    const glisser = (poignee: HTMLElement, cible: HTMLElement) => {
      fireEvent.pointerDown(poignee, { button: 0, clientX: 0, clientY: 0 });
      fireEvent.pointerMove(cible, { clientX: 20, clientY: 20 });
      fireEvent.pointerUp(cible, { clientX: 20, clientY: 20 });
    };
    // Fémur let go on Tibia: Tibia first.
    glisser(
      within(os).getByRole("button", { name: nomme("Déplacer « Fémur » (Alt + flèches)") }),
      within(os).getByText("Tibia"),
    );
    await waitFor(() =>
      expect(Number(vivante("documents", "d2")?.position)).toBeLessThan(
        Number(vivante("documents", "d1")?.position),
      ),
    );
    // Tibia let go on the Muscles card.
    glisser(
      within(os).getByRole("button", { name: nomme("Déplacer « Tibia » (Alt + flèches)") }),
      screen.getByRole("article", { name: "Muscles" }),
    );
    await waitFor(() => expect(vivante("documents", "d2")?.chapter_id).toBe(muscles.id));
    // Alt + arrow on a grip: one place along its own list.
    await writeRow("documents", "d4", { chapter_id: muscles.id, title: "Biceps", position: 9 });
    cacheRequetes.toutPerimer();
    const groupe = screen.getByRole("article", { name: "Muscles" });
    await waitFor(() => expect(within(groupe).getByText("Biceps")).toBeTruthy());
    fireEvent.keyDown(
      within(groupe).getByRole("button", { name: nomme("Déplacer « Biceps » (Alt + flèches)") }),
      {
        key: "ArrowUp",
        altKey: true,
      },
    );
    await waitFor(() =>
      expect(Number(vivante("documents", "d4")?.position)).toBeLessThan(
        Number(vivante("documents", "d2")?.position),
      ),
    );
  });
});

describe("the semester panel", () => {
  it("shows the semester, its subjects with their colour, and one subject unfolded at a time", async () => {
    const { semestre, matieres } = await semestreDe("Anatomie", "Biochimie");
    const [anat, bioch] = [matieres[0]!, matieres[1]!];
    await api.createChapter(anat.id, "Os");
    await api.createChapter(bioch.id, "Enzymes");
    const { volet } = await afficherLeCours(`/library/matiere/${anat.id}`, new Set(["LibraryGroupe"]));
    const panneau = within(volet);
    const lien = await panneau.findByRole("link", { name: "DFGSM2 · S3" });
    expect([lien.getAttribute("href"), lien.getAttribute("title")]).toEqual([
      `/library/semestre/${semestre.id}`,
      "Toutes les matières du semestre",
    ]);
    expect(panneau.getByRole("link", { name: "Os" }).getAttribute("href")).toMatch(/^\/library\/groupe\//);
    expect(panneau.queryByText("Enzymes")).toBeNull();
    const pastilles = [...volet.querySelectorAll<HTMLElement>(".pastille")].map((p) => p.style.background);
    expect(pastilles).toEqual(["#3f51b5", "#8e24aa"]);

    const boutons = panneau.getAllByRole("button");
    expect(boutons.map((b) => b.textContent)).toEqual(["Replier", "Voir les groupes"]);
    fireEvent.click(boutons[1]!);
    expect(panneau.getByText("Enzymes")).toBeTruthy();
    expect(panneau.queryByText("Os")).toBeNull();
    expect(panneau.getAllByRole("button").map((b) => b.textContent)).toEqual(["Voir les groupes", "Replier"]);
  });
});
