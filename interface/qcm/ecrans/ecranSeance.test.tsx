// @vitest-environment happy-dom
// The sitting screen over the store: a series sat with the keyboard, the
// page left in the middle and opened again with the ticks in their order,
// the copy saved once, the replay of the misses; the screens shown when
// there is nothing to sit.
import { cleanup, fireEvent, render, screen, waitFor } from "@testing-library/react";
import { MemoryRouter, Route, Routes, useLocation } from "react-router";
import { afterEach, beforeEach, describe, expect, it } from "vitest";
import { backendLent, lignesStockees, type BackendEssai } from "../../essais/backendsEssai";
import { definirStockageLocal } from "../../hote/reglagesLocaux";
import { fixerLangue } from "../../src/lib/i18n/langue";
import { flushLocalWrites, magasinDeLaFenetre } from "../../store/localDB";
import { BAREME_EDN } from "../bareme";
import { addQuestion, createSeries, updateQuestion } from "../magasin/series";
import { EcranSeanceQcm } from "./EcranSeanceQcm";

let backend: BackendEssai;
const lisible = (texte: string | null | undefined) => (texte ?? "").replace(/[\u00a0\u202f]/g, " ");

function Adresse() {
  const { pathname, state } = useLocation();
  return <output data-testid="adresse">{`${pathname} ${JSON.stringify(state)}`}</output>;
}

function afficher(state: unknown) {
  return render(
    <MemoryRouter initialEntries={[{ pathname: "/qcm/session", state }]}>
      <Routes>
        <Route path="/qcm/session" element={<EcranSeanceQcm />} />
        <Route path="/qcm" element={<p>Liste</p>} />
      </Routes>
      <Adresse />
    </MemoryRouter>,
  );
}

async function serie(questions: [string, boolean[]][]) {
  const s = await createSeries("Annales", { bareme: BAREME_EDN });
  for (const [enonce, justes] of questions) {
    const q = await addQuestion(s.id, { enonce });
    await updateQuestion(q.id, {
      options: justes.map((correct, i) => ({ text: `${enonce} ${i}`, correct })),
    });
  }
  return s;
}

beforeEach(async () => {
  fixerLangue("fr");
  const valeurs = new Map<string, string>();
  definirStockageLocal({
    getItem: (c) => valeurs.get(c) ?? null,
    setItem: (c, v) => void valeurs.set(c, v),
    removeItem: (c) => void valeurs.delete(c),
  });
  backend = backendLent(0);
  await magasinDeLaFenetre().charger(backend);
});
afterEach(() => {
  cleanup();
  fixerLangue(null);
});

describe("the sitting screen", () => {
  it("finds the ticks in their order after the page is left and opened again; saves the copy once; replays the misses", async () => {
    const s = await serie([
      ["Plusieurs", [true, true, false, false]],
      ["Une seule", [false, true, false]],
    ]);
    const premier = afficher({ serieId: s.id });
    fireEvent.keyDown(window, { key: "c" });
    fireEvent.keyDown(window, { key: "a" });
    premier.unmount();

    afficher({ serieId: s.id });
    expect(screen.getByText("2 cochées")).toBeTruthy();
    const pressees = [...document.querySelectorAll(".qcm-option")].map((b) => b.getAttribute("aria-pressed"));
    expect(pressees).toEqual(["true", "false", "true", "false"]);
    fireEvent.keyDown(window, { key: "Enter" });
    fireEvent.keyDown(window, { key: "b" });
    fireEvent.keyDown(window, { key: "Enter" });

    expect(lisible(document.querySelector(".qcm-score")?.textContent)).toBe("1.20 / 2 pts");
    // The copy is written behind the screen, once.
    await waitFor(async () => {
      await flushLocalWrites();
      expect((await lignesStockees(backend, "qcm_attempts")).size).toBe(1);
    });
    const reponses = [...(await lignesStockees(backend, "qcm_answers")).values()].sort(
      (a, b) => Number(a.position) - Number(b.position),
    );
    expect(reponses.map((r) => r.selected)).toEqual([[2, 0], [1]]);

    fireEvent.click(screen.getByRole("button", { name: "Refaire mes 1 ratée" }));
    expect(lisible(screen.getByTestId("adresse").textContent)).toContain('"titre":"Rattrapage — Annales"');
    expect(screen.getByText("Q 1 / 1")).toBeTruthy();
  });

  it.each([
    {
      cas: "a series without a ready question",
      etat: "serie-vide",
      texte: "Aucune question prête dans cette série.",
    },
    {
      cas: "a replay with nothing to replay",
      etat: "rejeu-vide",
      texte: "Rien à rejouer : aucune question ratée en mémoire.",
    },
  ])("$cas: QCM impossible", async ({ etat, texte }) => {
    const s = await serie([["Sans bonne réponse", [false, false]]]);
    afficher(
      etat === "serie-vide"
        ? { serieId: s.id }
        : { rejeu: { titre: "R", subjectId: null, chapterId: null, edn: false, questions: [] } },
    );
    expect(screen.getByText("QCM impossible")).toBeTruthy();
    expect(
      screen.getByText((_, el) => el?.tagName === "P" && lisible(el.textContent) === texte),
    ).toBeTruthy();
  });

  it("without a series or a replay goes back to the list", async () => {
    afficher(null);
    await waitFor(() => expect(screen.getByText("Liste")).toBeTruthy());
  });
});
