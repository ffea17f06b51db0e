// @vitest-environment happy-dom
import { cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { fixerLangue } from "../../src/lib/i18n/langue";
import { BulleDateButoir } from "./DateButoir";
import { installerEchap } from "../../shell/clavier";
import { useState } from "react";

let fermetures: number;

beforeEach(() => {
  vi.useFakeTimers({ toFake: ["Date"] });
  vi.setSystemTime(new Date("2026-03-26T09:00:00.000Z"));
  fixerLangue("fr");
  fermetures = 0;
});
afterEach(() => {
  cleanup();
  fixerLangue(null);
  vi.useRealTimers();
});

const bulle = (date: string | null) =>
  render(
    <div>
      <span data-testid="dehors">ailleurs</span>
      <BulleDateButoir deckId="k" date={date} onChangement={() => undefined} onFermer={() => fermetures++} />
    </div>,
  );
const champ = () => screen.getByLabelText("À savoir pour le…", { selector: "input" }) as HTMLInputElement;
const bouton = (nom: string) => screen.getByRole("button", { name: nom }) as HTMLButtonElement;

describe("the deadline popover", () => {
  it("closes on a click outside or Escape, not on a click inside", () => {
    bulle(null);
    fireEvent.mouseDown(champ());
    expect(fermetures).toBe(0);
    fireEvent.mouseDown(screen.getByTestId("dehors"));
    expect(fermetures).toBe(1);
    fireEvent.keyDown(document, { key: "Escape" });
    expect(fermetures).toBe(2);
  });

  it("without a date: the field starts empty at today at the earliest, and the button waits for a date", () => {
    bulle(null);
    expect(champ().min).toBe("2026-03-26");
    expect(champ().value).toBe("");
    expect(bouton("Poser la date").disabled).toBe(true);
    expect(screen.queryByRole("button", { name: "Retirer la date" })).toBeNull();
    fireEvent.change(champ(), { target: { value: "2026-03-01" } });
    expect(champ().value).toBe("2026-03-26");
    fireEvent.change(champ(), { target: { value: "2026-04-02" } });
    expect(bouton("Poser la date").disabled).toBe(false);
  });

  it("with a date: it shows it, offers to move it or remove it", () => {
    bulle("2026-04-02");
    expect(champ().value).toBe("2026-04-02");
    expect(bouton("Déplacer").disabled).toBe(false);
    expect(bouton("Retirer la date")).toBeTruthy();
  });

  it("takes Escape for itself: the screen does not step back as well", async () => {
    const retours: string[] = [];
    const desinstaller = installerEchap({
      cheminActuel: () => "/flashcards",
      retour: () => retours.push("retour"),
      allerA: (chemin) => retours.push(chemin),
    });
    window.history.replaceState({ idx: 2 }, "");
    function Tuile() {
      const [ouverte, setOuverte] = useState(true);
      return ouverte ? (
        <BulleDateButoir
          deckId="k"
          date={null}
          onChangement={() => undefined}
          onFermer={() => setOuverte(false)}
        />
      ) : (
        <p>fermée</p>
      );
    }
    try {
      render(<Tuile />);
      fireEvent.keyDown(document.body, { key: "Escape" });
      expect(screen.getByText("fermée")).toBeTruthy();
      await new Promise((fini) => setTimeout(fini, 10));
      expect(retours).toEqual([]);
      // Without the popover, the same key steps back.
      fireEvent.keyDown(document.body, { key: "Escape" });
      await new Promise((fini) => setTimeout(fini, 10));
      expect(retours).toEqual(["retour"]);
    } finally {
      desinstaller();
    }
  });
});
