// @vitest-environment happy-dom
import { act, cleanup, render, screen } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { fixerLangue } from "../../src/lib/i18n/langue";
import { Chargement, INTERVALLE_BARRE_MS } from "./Chargement";
import { magasinDeLaFenetre } from "../../store/localDB";

const avancee = magasinDeLaFenetre().avancee;

beforeEach(() => {
  vi.useFakeTimers();
  fixerLangue("fr");
});

afterEach(() => {
  cleanup();
  avancee.changer(null);
  vi.useRealTimers();
  fixerLangue(null);
});

const montre = () => screen.getByRole("progressbar").getAttribute("aria-valuenow");
const attendre = (ms: number) => act(() => vi.advanceTimersByTime(ms));

describe("loading screen", () => {
  it("shows the share of the vault read in twentieths, at most once per interval", () => {
    render(<Chargement />);
    expect(screen.getByRole("status").textContent).toBe("Chargement…");
    expect(montre()).toBe("0");
    act(() => avancee.changer(0.33));
    expect(montre()).toBe("0");
    attendre(INTERVALLE_BARRE_MS);
    expect(montre()).toBe("30");
    // Changes within an interval show together at its end.
    act(() => avancee.changer(0.349));
    attendre(INTERVALLE_BARRE_MS / 2);
    act(() => avancee.changer(0.999));
    expect(montre()).toBe("30");
    attendre(INTERVALLE_BARRE_MS / 2);
    expect(montre()).toBe("95");
    act(() => avancee.changer(1));
    attendre(INTERVALLE_BARRE_MS);
    expect(montre()).toBe("100");
  });

  it("starts from the load under way and stops listening when it leaves", () => {
    avancee.changer(0.5);
    const { unmount } = render(<Chargement />);
    expect(montre()).toBe("50");
    unmount();
    act(() => avancee.changer(0.8));
    expect(vi.getTimerCount()).toBe(0);
  });
});
