// @vitest-environment happy-dom
// The QCM screen over the store: a series written in the editor becomes
// ready and is sat from the pass tab; a series whose last copy scored below
// half is under « À refaire »; a received file is imported with its report,
// and a file from a newer version is refused with nothing created.
import { cleanup, fireEvent, render, screen, waitFor, within } from "@testing-library/react";
import { MemoryRouter, Route, Routes, useLocation } from "react-router";
import { afterEach, beforeEach, describe, expect, it } from "vitest";
import { backendLent } from "../../essais/backendsEssai";
import { definirStockageLocal } from "../../hote/reglagesLocaux";
import { fixerLangue } from "../../src/lib/i18n/langue";
import { writeRow } from "../../store/ecriture";
import { magasinDeLaFenetre } from "../../store/localDB";
import { TABLE_TENTATIVES } from "../lignes";
import { addQuestion, createSeries, listQuestions, listSeries } from "../magasin/series";
import { EcranQcm } from "./EcranQcm";

function Adresse() {
  const { pathname, search, state } = useLocation();
  return <output data-testid="adresse">{`${pathname}${search} ${JSON.stringify(state)}`}</output>;
}

const afficher = (adresse = "/qcm") =>
  render(
    <MemoryRouter initialEntries={[adresse]}>
      <Routes>
        <Route path="/qcm" element={<EcranQcm />} />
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

const lisible = (texte: string | null | undefined) => (texte ?? "").replace(/[\u00a0\u202f]/g, " ");
const bouton = (nom: string) => screen.getByRole("button", { name: nom });

describe("the QCM screen", () => {
  it("writes a series in the editor, which then becomes ready and is sat from the pass tab", async () => {
    afficher();
    expect(screen.getByText("Aucune épreuve prête.")).toBeTruthy();
    fireEvent.click(bouton("En écrire une"));
    const dialogue = screen.getByRole("dialog", { name: "Nouvelle série de QCM" });
    fireEvent.change(within(dialogue).getByRole("textbox"), { target: { value: "Colle de cardio" } });
    fireEvent.click(within(dialogue).getByRole("button", { name: "Créer" }));
    // An empty series opens with its first question and four empty options.
    await screen.findByRole("region", { name: "Question 1 / 1" });
    expect(screen.getAllByRole("textbox", { name: /^Proposition / })).toHaveLength(4);
    expect(bouton("Composer").hasAttribute("disabled")).toBe(true);

    const enonce = screen.getByRole("textbox", { name: "Énoncé" });
    fireEvent.change(enonce, { target: { value: "Le souffle d'IM est" } });
    fireEvent.blur(enonce);
    for (const [lettre, texte] of [
      ["A", "systolique"],
      ["B", "diastolique"],
    ]) {
      const champ = screen.getByRole("textbox", { name: `Proposition ${lettre}` });
      fireEvent.change(champ, { target: { value: texte } });
      fireEvent.blur(champ);
    }
    fireEvent.click(bouton("Bonne réponse A"));
    await waitFor(() => expect(bouton("Composer").hasAttribute("disabled")).toBe(false));
    const [serie] = listSeries();
    expect(serie?.titre).toBe("Colle de cardio");
    expect(listQuestions(serie?.id ?? "")).toMatchObject([
      {
        enonce: "Le souffle d'IM est",
        options: [
          { text: "systolique", correct: true },
          { text: "diastolique", correct: false },
        ],
      },
    ]);

    fireEvent.click(bouton("Séries"));
    fireEvent.click(screen.getByRole("tab", { name: "Passer" }));
    const carte = screen.getByRole("article", { name: "Colle de cardio" });
    expect(carte.textContent).toContain("1 question");
    fireEvent.click(within(carte).getByRole("button", { name: "Composer" }));
    expect(screen.getByTestId("adresse").textContent).toBe(
      `/qcm/session ${JSON.stringify({ serieId: serie?.id })}`,
    );
  });

  it.each([
    { pct: 49, listee: true },
    { pct: 50, listee: false },
  ])("a series whose last copy scored $pct % is under « À refaire »: $listee", async ({ pct, listee }) => {
    const serie = await createSeries("Annales");
    await addQuestion(serie.id, {
      enonce: "Q",
      options: [
        { text: "a", correct: true },
        { text: "b", correct: false },
      ],
    });
    await writeRow(TABLE_TENTATIVES, "t1", {
      series_id: serie.id,
      mode: "serie",
      title: "Annales",
      started_at: "2026-03-01T10:00:00.000Z",
      correct_count: pct,
      question_count: 100,
    });
    afficher();
    fireEvent.click(
      within(screen.getByRole("navigation", { name: "Listes d'épreuves" })).getByRole("button", {
        name: /^À refaire/,
      }),
    );
    expect(screen.queryByRole("article", { name: "Annales" }) !== null).toBe(listee);
  });

  it("imports a received file with its report, and refuses a newer version with nothing created", async () => {
    afficher();
    const champ = screen.getByLabelText("Ouvrir une épreuve reçue (.qcm.json)") as HTMLInputElement;
    const envoyer = (contenu: object) =>
      fireEvent.change(champ, {
        target: {
          files: [new File([JSON.stringify(contenu)], "cardio.qcm.json", { type: "application/json" })],
        },
      });
    const question = (enonce: string, justes: boolean[]) => ({
      enonce,
      options: justes.map((correct, i) => ({ text: `p${i}`, ...(correct ? { correct: true } : {}) })),
    });
    envoyer({ format: "vantrel-qcm", version: 2, epreuve: { titre: "Plus tard" }, questions: [] });
    const refus = await screen.findByRole("alertdialog");
    expect(lisible(refus.textContent)).toContain(
      "épreuve créée par une version plus récente de Orbilane (v2)",
    );
    expect(listSeries()).toEqual([]);
    fireEvent.click(within(refus).getByRole("button", { name: "Fermer" }));

    envoyer({
      format: "vantrel-qcm",
      version: 1,
      epreuve: { titre: "Cardio", feedback: "end" },
      questions: [
        question("Un", [true, false]),
        question("", [true, false]),
        question("Deux", [false, false]),
      ],
    });
    const rapport = await screen.findByRole("dialog", { name: "Cardio ajoutée" });
    expect(lisible(rapport.textContent)).toContain("1 question");
    expect(lisible(rapport.textContent)).toContain(
      "non classée — à ranger depuis le menu « ⋯ » de sa vignette",
    );
    expect(lisible(rapport.textContent)).toContain("1 × question sans énoncé");
    expect(lisible(rapport.textContent)).toContain("1 × aucune bonne réponse indiquée");
    fireEvent.click(within(rapport).getByRole("button", { name: "Terminé" }));
    expect(screen.getByRole("article", { name: "Cardio" })).toBeTruthy();
  });

  it("gives the AI instruction to copy, and « Importer le fichier » closes the sheet for the import", async () => {
    const copiees: string[] = [];
    Object.defineProperty(navigator, "clipboard", {
      configurable: true,
      value: { writeText: (t: string) => (copiees.push(t), Promise.resolve()) },
    });
    afficher();
    fireEvent.click(bouton("Autres actions"));
    fireEvent.click(screen.getByRole("menuitem", { name: /^Générer un QCM/ }));
    const feuille = screen.getByRole("dialog", { name: "Générer un QCM avec une IA" });
    const consigne = within(feuille).getByRole("textbox", { name: "Consigne" }) as HTMLTextAreaElement;
    expect(consigne.value).toContain('"format": "vantrel-qcm"');
    fireEvent.click(within(feuille).getByRole("button", { name: "Copier la consigne" }));
    await within(feuille).findByRole("button", { name: "Copiée" });
    expect(copiees).toEqual([consigne.value]);
    fireEvent.click(within(feuille).getByRole("button", { name: "Importer le fichier" }));
    expect(screen.queryByRole("dialog")).toBeNull();
  });
});
