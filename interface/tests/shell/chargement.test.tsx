// @vitest-environment happy-dom
import { act, cleanup, render, screen } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it } from "vitest";
import { fixerLangue } from "../../src/lib/i18n/langue";
import { Chargement } from "../../shell/ecrans/Chargement";
import { magasinDeLaFenetre } from "../../store/localDB";

const avancee = magasinDeLaFenetre().avancee;

beforeEach(() => {
  fixerLangue("fr");
  render(<Chargement />);
});

afterEach(() => {
  cleanup();
  act(() => avancee.changer(null));
  fixerLangue(null);
});

const barre = () => screen.queryByRole("progressbar");

describe("loading screen", () => {
  it("turns its wheel until the tables are read, then shows their share read in twentieths", () => {
    expect(screen.getByRole("status").textContent).toBe("Chargement…");
    expect(barre()).toBeNull();
    expect(document.querySelector(".chargement-roue")).not.toBeNull();
    const vues: [number, string][] = [
      [0, "0"],
      [0.049, "0"],
      [0.05, "5"],
      [0.33, "30"],
      [0.349, "30"],
      [0.999, "95"],
      [1, "100"],
    ];
    for (const [part, pourcent] of vues) {
      act(() => avancee.changer(part));
      expect([part, barre()?.getAttribute("aria-valuenow")]).toEqual([part, pourcent]);
      expect(document.querySelector(".chargement-roue")).toBeNull();
    }
    act(() => avancee.changer(null));
    expect(barre()).toBeNull();
  });
});
