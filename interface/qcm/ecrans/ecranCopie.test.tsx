// @vitest-environment happy-dom
// The copy page over the store: a copy handed in just after midnight in
// Paris on the night the clocks change, read with today's explanation of
// its series; an unknown copy; a copy that kept only its score.
import { cleanup, fireEvent, render, screen } from "@testing-library/react";
import { MemoryRouter, Route, Routes, useLocation } from "react-router";
import { afterEach, beforeEach, describe, expect, it } from "vitest";
import { backendLent } from "../../essais/backendsEssai";
import { definirStockageLocal } from "../../hote/reglagesLocaux";
import { fixerLangue } from "../../src/lib/i18n/langue";
import { writeRow } from "../../store/ecriture";
import { magasinDeLaFenetre } from "../../store/localDB";
import { BAREME_EDN } from "../bareme";
import { saveAttempt } from "../magasin/copies";
import { addQuestion, createSeries, listQuestions, updateQuestion } from "../magasin/series";
import { preparerSerie } from "../preparation";
import { cocher, commencer, passer, valider } from "../seance";
import { EcranCopieQcm } from "./EcranCopieQcm";

const lisible = (texte: string | null | undefined) => (texte ?? "").replace(/[\u00a0\u202f]/g, " ");
// 00:30 in Paris on the last Sunday of March, still 28 March in UTC.
const T0 = Date.parse("2026-03-28T23:30:00.000Z");

function Adresse() {
  const { pathname, search, state } = useLocation();
  return <output data-testid="adresse">{`${pathname}${search} ${JSON.stringify(state)}`}</output>;
}

const afficher = (id: string) =>
  render(
    <MemoryRouter initialEntries={[`/qcm/copie/${id}`]}>
      <Routes>
        <Route path="/qcm/copie/:id" element={<EcranCopieQcm />} />
        <Route path="*" element={<p>Ailleurs</p>} />
      </Routes>
      <Adresse />
    </MemoryRouter>,
  );

beforeEach(async () => {
  fixerLangue("fr");
  const valeurs = new Map<string, string>();
  definirStockageLocal({
    getItem: (c) => valeurs.get(c) ?? null,
    setItem: (c, v) => void valeurs.set(c, v),
    removeItem: (c) => void valeurs.delete(c),
  });
  await magasinDeLaFenetre().charger(backendLent(0));
});
afterEach(() => {
  cleanup();
  fixerLangue(null);
});

describe("the copy page", () => {
  it("shows the copy with its date, today's explanation and the EDN reasons, and replays its misses", async () => {
    const serie = await createSeries("Annales", { bareme: BAREME_EDN });
    for (const [enonce, justes] of [
      ["Plusieurs", [true, true, false, false]],
      ["Une seule", [false, true, false]],
    ] as const) {
      const q = await addQuestion(serie.id, { enonce, explication: "ancienne" });
      await updateQuestion(q.id, {
        options: justes.map((correct, i) => ({ text: `${enonce} ${i}`, correct })),
      });
    }
    const prep = preparerSerie(serie, listQuestions(serie.id));
    let etat = commencer(prep.questions, prep.reglages, T0);
    etat = passer(valider(cocher(etat, 0), T0 + 5000), T0 + 9000);
    const id = await saveAttempt(etat, prep.tete, T0 + 9000);
    await updateQuestion(listQuestions(serie.id)[0]!.id, { explication: "Relue aujourd'hui." });

    afficher(id);
    expect(screen.getByText("Copie rendue le dimanche 29 mars 2026.")).toBeTruthy();
    expect(screen.getByText("Relue aujourd'hui.")).toBeTruthy();
    expect(lisible(document.querySelector(".qcm-raison")?.textContent)).toBe(
      "1 discordance (0 : 1 pt, 1 : 0,5, 2 : 0,2, 3 et plus : 0).",
    );
    expect(lisible(document.querySelector(".qcm-score")?.textContent)).toBe("0.50 / 2 pts");
    fireEvent.click(screen.getByRole("button", { name: "Refaire mes 2 ratées" }));
    expect(lisible(screen.getByTestId("adresse").textContent)).toContain(
      '/qcm/session {"rejeu":{"titre":"Rattrapage — Annales"',
    );
  });

  it("an unknown copy", () => {
    afficher("inconnue");
    expect(screen.getByText("Copie introuvable")).toBeTruthy();
    fireEvent.click(screen.getByRole("link", { name: "Historique" }));
    expect(screen.getByTestId("adresse").textContent).toContain("/qcm?onglet=historique");
  });

  it("a copy that kept only its score", async () => {
    await writeRow("qcm_attempts", "t1", {
      title: "Colle",
      correct_count: 7,
      question_count: 10,
      score: 6.5,
      max_score: 10,
    });
    afficher("t1");
    expect(
      screen.getByText(
        (_, el) =>
          el?.tagName === "P" &&
          lisible(el.textContent) ===
            "Cette copie n'a gardé que son score (7/10, 6.50 / 10 pts) : le détail des réponses n'a pas été enregistré.",
      ),
    ).toBeTruthy();
  });
});
