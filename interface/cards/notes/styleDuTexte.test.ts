// @vitest-environment happy-dom
import { describe, expect, it } from "vitest";
import { couleursRecentes, MARQUEURS, retirerLeStyleMarque } from "./styleDuTexte";

describe("text styles", () => {
  it("keeps the six most recent colours, newest first, without repeats", () => {
    expect(couleursRecentes(["#111111", "#222222"], "#222222")).toEqual(["#222222", "#111111"]);
    expect(couleursRecentes(["#1", "#2", "#3", "#4", "#5", "#6"], "#7")).toEqual([
      "#7",
      "#1",
      "#2",
      "#3",
      "#4",
      "#5",
    ]);
    expect(couleursRecentes(["#dc2626"], "#DC2626")).toEqual(["#dc2626"]);
  });

  it.each([
    [
      "a highlight around the marked part only",
      `<span style="background-color: rgb(253, 230, 138);">a</span><span style="background-color: ${MARQUEURS.surlignage};">b<span style="background-color: rgb(1, 1, 1);">c</span></span>`,
      "background-color" as const,
      MARQUEURS.surlignage,
      ["background-color" as const],
      `<span style="background-color: rgb(253, 230, 138);">a</span>bc`,
    ],
    [
      "a colour kept beside other styles",
      `<span style="color: ${MARQUEURS.couleur}; font-weight: bold;">x</span>`,
      "color" as const,
      MARQUEURS.couleur,
      ["color" as const],
      `<span style="font-weight: bold;">x</span>`,
    ],
    [
      "font family and size together, font elements unwrapped",
      `<font face="${MARQUEURS.police}" size="5">y</font> <span style="font-family: '${MARQUEURS.police}'; font-size: x-large;">z</span>`,
      "font-family" as const,
      MARQUEURS.police,
      ["font-family" as const, "font-size" as const],
      `y z`,
    ],
  ])("removes %s", (_cas, html, propriete, marqueur, aRetirer, attendu) => {
    const racine = document.createElement("div");
    racine.innerHTML = html;
    retirerLeStyleMarque(racine, propriete, marqueur, aRetirer);
    expect(racine.innerHTML).toBe(attendu);
  });
});
