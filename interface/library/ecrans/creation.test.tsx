// @vitest-environment happy-dom
// Creating nodes from the library screens: the name prompts, the notice when
// the name denotes an existing sibling, the question when it only looks like
// one, and the subject form with its colours.

import { cleanup, fireEvent, screen, waitFor, within } from "@testing-library/react";
import { describe, expect, it } from "vitest";
import { vivantes } from "../../store/ecriture";
import { afficherLeCours, lisible, preparerLesEcransDuCours } from "../../essais/ecransDuCours";
import { cacheRequetes } from "../../shell/cacheRequetes";
import { api } from "../../shell/api";

preparerLesEcransDuCours();

const libelles = (table: string) => vivantes(table).map((l) => String(l.label ?? l.name));

async function saisirDansLInvite(bouton: string, invite: string, nom: string) {
  fireEvent.click(await screen.findByRole("button", { name: bouton }));
  const dialogue = await screen.findByRole("dialog", { name: invite });
  fireEvent.change(within(dialogue).getByRole("textbox"), { target: { value: nom } });
  fireEvent.click(within(dialogue).getByRole("button", { name: "Créer" }));
}

describe("creating years and semesters", () => {
  it("creates a year from its prompt; an equal name shows the notice and creates nothing", async () => {
    await afficherLeCours("/library");
    expect(await screen.findByText("Crée une année pour commencer.")).toBeTruthy();
    await saisirDansLInvite("Année", "Nouvelle année (ex. DFGSM2 2025-2026)", "  PASS 2025 ");
    expect(await screen.findByRole("article", { name: "PASS 2025" })).toBeTruthy();

    await saisirDansLInvite("Année", "Nouvelle année (ex. DFGSM2 2025-2026)", "P1 2025-2026");
    const avis = await screen.findByRole("alertdialog");
    expect(lisible(avis.querySelector("h3")?.textContent)).toBe("« PASS 2025 » existe déjà");
    expect(lisible(avis.querySelector("p")?.textContent)).toBe(
      "« P1 2025-2026 » et « PASS 2025 » désignent la même année. Orbilane garde « PASS 2025 » plutôt que d'en créer un second : ton Mac et ton iPad parleront ainsi toujours de la même chose.",
    );
    expect(within(avis).getByRole("button", { name: "Fermer" })).toBeTruthy();
    fireEvent.click(within(avis).getByRole("button", { name: "Compris" }));
    expect(screen.queryByRole("alertdialog")).toBeNull();
    expect(libelles("academic_years")).toEqual(["PASS 2025"]);
  });

  it.each([
    {
      cas: "the first answer keeps the existing year",
      bouton: "Oui, c'est « PASS 2025 »",
      annees: ["PASS 2025"],
    },
    {
      cas: "the second one creates the typed name",
      bouton: "Non, créer « PASS »",
      annees: ["PASS 2025", "PASS"],
    },
  ])("asks about a name that only looks the same: $cas", async ({ bouton, annees }) => {
    await api.createYear("PASS 2025");
    await afficherLeCours("/library");
    await saisirDansLInvite("Année", "Nouvelle année (ex. DFGSM2 2025-2026)", "PASS");
    const question = await screen.findByRole("alertdialog");
    expect(lisible(question.querySelector("h3")?.textContent)).toBe("Tu as déjà « PASS 2025 »");
    expect(lisible(question.querySelector("p")?.textContent)).toBe(
      "Est-ce la même année que « PASS » ? Si oui, rien n'est créé et tu retrouves « PASS 2025 ». Sinon, « PASS » est créé à côté.",
    );
    fireEvent.click(
      within(question)
        .getAllByRole("button")
        .find((b) => lisible(b.textContent) === bouton) as HTMLElement,
    );
    await waitFor(() => expect(libelles("academic_years")).toEqual(annees));
    expect(screen.queryByRole("alertdialog")).toBeNull();
  });

  it("warns about S1 in the year that has it, and creates S1 in another year", async () => {
    const [a1, a2] = [await api.createYear("DFGSM2"), await api.createYear("DFGSM3")];
    await api.createSemester(a1.id, "S1");
    await afficherLeCours(`/library/annee/${a1.id}`);
    await saisirDansLInvite("Semestre", "Nouveau semestre (ex. S1)", "S1");
    expect(lisible((await screen.findByRole("alertdialog")).querySelector("h3")?.textContent)).toBe(
      "« S1 » existe déjà",
    );
    cleanup();
    await afficherLeCours(`/library/annee/${a2.id}`);
    await saisirDansLInvite("Semestre", "Nouveau semestre (ex. S1)", "S1");
    expect(await screen.findByRole("article", { name: "S1" })).toBeTruthy();
    expect(vivantes("semesters").map((s) => s.year_id)).toEqual([a1.id, a2.id]);
  });

  it.each(["", "   "])(
    "creates nothing from the blank name %j, and Escape closes the prompt",
    async (nom) => {
      await afficherLeCours("/library");
      await saisirDansLInvite("Année", "Nouvelle année (ex. DFGSM2 2025-2026)", nom);
      expect(screen.queryByRole("dialog")).toBeNull();
      fireEvent.click(screen.getByRole("button", { name: "Année" }));
      const evenement = new KeyboardEvent("keydown", { key: "Escape", bubbles: true, cancelable: true });
      window.dispatchEvent(evenement);
      await waitFor(() => expect(screen.queryByRole("dialog")).toBeNull());
      expect(evenement.defaultPrevented).toBe(true);
      expect(vivantes("academic_years")).toEqual([]);
    },
  );
});

describe("the subject form", () => {
  it("proposes the colour of the next place, and creates the subject with the chosen one", async () => {
    const annee = await api.createYear("PASS");
    const semestre = await api.createSemester(annee.id, "S1");
    for (const nom of ["Anatomie", "Biochimie", "Histologie"]) await api.createSubject(semestre.id, nom);
    await afficherLeCours(`/library/semestre/${semestre.id}`);
    fireEvent.click(await screen.findByRole("button", { name: "Matière" }));
    const nom = screen.getByPlaceholderText("Nom de la matière (ex. Anatomie)");
    const nuances = within(screen.getByRole("radiogroup", { name: "Couleur de la matière" })).getAllByRole(
      "radio",
    );
    expect(nuances.map((n) => n.getAttribute("aria-label"))).toEqual([
      "#3f51b5",
      "#8e24aa",
      "#039be5",
      "#e67c73",
      "#f4511e",
      "#0b8043",
      "#d50000",
      "#7986cb",
    ]);
    expect(
      nuances
        .filter((n) => n.getAttribute("aria-checked") === "true")
        .map((n) => n.getAttribute("aria-label")),
    ).toEqual(["#e67c73"]);

    fireEvent.change(nom, { target: { value: "Physiologie" } });
    fireEvent.click(screen.getByRole("radio", { name: "#0b8043" }));
    fireEvent.click(screen.getByRole("button", { name: "Créer" }));
    expect(await screen.findByRole("article", { name: "Physiologie" })).toBeTruthy();
    expect(vivantes("subjects").find((m) => m.name === "Physiologie")).toMatchObject({
      color: "#0b8043",
      position: 4,
    });
  });

  it("warns when the subject exists under another name", async () => {
    const annee = await api.createYear("PASS");
    const semestre = await api.createSemester(annee.id, "S1");
    await api.createSubject(semestre.id, "Cardiologie");
    await afficherLeCours(`/library/semestre/${semestre.id}`);
    fireEvent.click(await screen.findByRole("button", { name: "Matière" }));
    fireEvent.change(screen.getByPlaceholderText("Nom de la matière (ex. Anatomie)"), {
      target: { value: "Cardio" },
    });
    fireEvent.click(screen.getByRole("button", { name: "Créer" }));
    const avis = await screen.findByRole("alertdialog");
    expect(lisible(avis.querySelector("p")?.textContent)).toContain("désignent la même matière");
    expect(libelles("subjects")).toEqual(["Cardiologie"]);
  });
});
