// @vitest-environment happy-dom
// The sitting and the copy on screen, the page running as in the app: ticks
// with the mouse and the keyboard, the end by the timer, the copy's figures.
import { act, cleanup, fireEvent, render, screen, within } from "@testing-library/react";
import { useState } from "react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { fixerLangue } from "../../src/lib/i18n/langue";
import { BAREME_CLASSIQUE, BAREME_EDN, estEdn, type Bareme } from "../bareme";
import { scoreMaximum } from "../notation";
import { formatDe, type OptionQcm } from "../options";
import { commencer, type EtatDeSeance, type QuestionDeSeance } from "../seance";
import { VueCopie } from "./VueCopie";
import { VueSeance } from "./VueSeance";

const T0 = Date.parse("2026-03-29T00:30:00.000Z");
const lisible = (texte: string | null) => (texte ?? "").replace(/[\u00a0\u202f]/g, " ");

function question(enonce: string, motif: string, qrp = false): QuestionDeSeance {
  const options: OptionQcm[] = [...motif].map((c, i) => ({ text: `${enonce} ${i}`, correct: c === "V" }));
  return { questionId: null, noteId: null, enonce, options, explication: "", format: formatDe(options, qrp) };
}

let vus: EtatDeSeance[];

function Seance({
  questions,
  bareme,
  timerSec = 0,
}: {
  questions: QuestionDeSeance[];
  bareme: Bareme;
  timerSec?: number;
}) {
  const [etat, setEtat] = useState(() =>
    commencer(questions, { bareme, feedback: "end", timerSec }, Date.now()),
  );
  const garder = (suivant: EtatDeSeance) => {
    vus.push(suivant);
    setEtat(suivant);
  };
  if (etat.fin === null) return <VueSeance etat={etat} onEtat={garder} onQuitter={() => undefined} />;
  return (
    <VueCopie
      questions={etat.questions.map((q, i) => ({ ...q, reponse: etat.reponses[i] }))}
      edn={estEdn(etat.bareme)}
      maximum={scoreMaximum(etat.bareme, etat.reponses.length)}
      dureeMs={(etat.finA ?? 0) - etat.debut}
      mention="Épreuve écrite à la main."
    />
  );
}

const option = (texte: string) => screen.getByRole("button", { name: new RegExp(texte) });
const comptes = () =>
  Object.fromEntries(
    [...document.querySelectorAll(".qcm-comptes dt")].map((dt) => [
      dt.textContent,
      lisible(dt.nextElementSibling?.textContent ?? ""),
    ]),
  );

beforeEach(() => {
  fixerLangue("fr");
  vus = [];
  vi.useFakeTimers({ toFake: ["Date", "setInterval", "clearInterval"] });
  vi.setSystemTime(new Date(T0));
});
afterEach(() => {
  cleanup();
  vi.useRealTimers();
  fixerLangue(null);
});

describe("sitting a series on screen", () => {
  it("ticks with the mouse and the keyboard in their order, validates with Enter, skips, and shows the EDN copy", () => {
    render(
      <Seance
        bareme={BAREME_EDN}
        questions={[
          question("Deux annoncées", "VVFFF", true),
          question("Une seule", "FVF"),
          question("Plusieurs", "VVFF"),
        ]}
      />,
    );
    expect(lisible(document.querySelector(".qcm-entete")?.textContent ?? "")).toContain(
      "Q 1 / 3QRP2 réponses attendues0 cochéeNotation EDN",
    );
    fireEvent.keyDown(window, { key: "d" });
    fireEvent.click(option("Deux annoncées 4"));
    fireEvent.click(option("Deux annoncées 4"));
    fireEvent.keyDown(window, { key: "1" });
    // A third tick on a two-answer question is refused.
    fireEvent.keyDown(window, { key: "2" });
    expect(vus.at(-1)?.cochees).toEqual([3, 0]);
    expect(screen.getByText("2 cochées")).toBeTruthy();
    fireEvent.keyDown(window, { key: "Enter" });
    expect(screen.getByRole("button", { name: "Valider" }).hasAttribute("disabled")).toBe(true);
    fireEvent.click(screen.getByRole("button", { name: "Passer" }));
    fireEvent.click(option("Plusieurs 0"));
    fireEvent.click(option("Plusieurs 1"));
    fireEvent.click(screen.getByRole("button", { name: "Valider" }));

    expect(comptes()).toMatchObject({
      Justes: "1",
      Partielles: "1",
      Fausses: "0",
      Passées: "1",
      Réussite: "33 %",
      "Sur 20": "10.00",
    });
    expect(lisible(document.querySelector(".qcm-score")?.textContent ?? "")).toBe("1.50 / 3 pts");
    const premiere = document.querySelector("#qcm-q1") as HTMLElement;
    expect(within(premiere).getByText("Partielle")).toBeTruthy();
    expect(lisible(premiere.querySelector(".qcm-raison")?.textContent ?? "")).toBe(
      "1 bonne réponse sur 2 attendues.",
    );
    expect([...premiere.querySelectorAll("li")].map((li) => li.getAttribute("data-marque"))).toEqual([
      "juste-cochee",
      "oubliee",
      "neutre",
      "fausse-cochee",
      "neutre",
    ]);
    fireEvent.click(screen.getByRole("button", { name: "À reprendre" }));
    expect([...document.querySelectorAll(".qcm-copie-question")].map((q) => q.id)).toEqual([
      "qcm-q1",
      "qcm-q2",
    ]);
  });

  it("the timer ends the sitting after 3 of 10 questions: out of 3 points, 3 questions reached out of 10", () => {
    const dix = Array.from({ length: 10 }, (_, i) => question(`Question ${i}`, "VFF"));
    render(<Seance bareme={BAREME_CLASSIQUE} questions={dix} timerSec={30} />);
    for (let i = 0; i < 3; i++) {
      fireEvent.keyDown(window, { key: "a" });
      fireEvent.keyDown(window, { key: "Enter" });
    }
    fireEvent.keyDown(window, { key: "b" });
    act(() => vi.advanceTimersByTime(20_000));
    expect(document.querySelector(".qcm-urgent")?.textContent).toBe("0:10");
    act(() => vi.advanceTimersByTime(10_000));
    expect(lisible(document.querySelector(".qcm-score")?.textContent ?? "")).toBe("3.00 / 3 pts");
    expect(screen.getByText("3 questions atteintes sur 10")).toBeTruthy();
    expect(document.querySelectorAll('[data-verdict="non-traitee"]')).toHaveLength(7);
    expect(comptes()).toMatchObject({ Durée: "0:30" });
  });

  it("a received text with script shows as text and runs nothing", () => {
    const hostile = question('<img src=x onerror="window.piege=1"><script>window.piege=1</script>', "VF");
    render(<Seance bareme={BAREME_CLASSIQUE} questions={[hostile]} />);
    const enonce = document.querySelector(".qcm-enonce") as HTMLElement;
    expect(enonce.querySelector("script")).toBeNull();
    expect(enonce.textContent).toContain("<script>window.piege=1</script>");
    expect((window as unknown as { piege?: number }).piege).toBeUndefined();
  });
});
