// @vitest-environment happy-dom
import { cleanup, render, waitFor } from "@testing-library/react";
import { afterEach, describe, expect, it } from "vitest";
import { partagerLesTuiles, PREMIERES_TUILES, useTuilesMontrees } from "./tuilesProgressives";

afterEach(cleanup);

interface Section {
  cle: string;
  tuiles: string[];
}

const section = (cle: string, n: number): Section => ({
  cle,
  tuiles: Array.from({ length: n }, (_, i) => `${cle}${i}`),
});

describe("sharing the tiles drawn among the sections", () => {
  const a = section("a", 3);
  const vide = section("vide", 0);
  const b = section("b", 4);
  const c = section("c", 2);

  it.each([
    { cas: "room for all", montrees: 100, attendu: { a: 3, vide: 0, b: 4, c: 2 } },
    { cas: "exactly all", montrees: 9, attendu: { a: 3, vide: 0, b: 4, c: 2 } },
    { cas: "a section cut, the next ones waiting", montrees: 5, attendu: { a: 3, vide: 0, b: 2 } },
    { cas: "cut at a section's end", montrees: 3, attendu: { a: 3, vide: 0 } },
    { cas: "nothing yet", montrees: 0, attendu: {} },
  ])("$cas", ({ montrees, attendu }) => {
    const partage = partagerLesTuiles([a, vide, b, c], (s) => s.tuiles, montrees);
    expect(Object.fromEntries(partage.map((d) => [d.section.cle, d.tuiles.length]))).toEqual(attendu);
    // Always the first tiles of each section, in order.
    for (const d of partage) expect(d.tuiles).toEqual(d.section.tuiles.slice(0, d.tuiles.length));
  });

  it("gives nothing of the share to a folded section", () => {
    const partage = partagerLesTuiles([a, b, c], (s) => (s.cle === "a" ? [] : s.tuiles), 5);
    expect(partage.map((d) => [d.section.cle, d.tuiles.length])).toEqual([
      ["a", 0],
      ["b", 4],
      ["c", 1],
    ]);
  });
});

function Liste({ sections }: { sections: Section[] }) {
  const total = sections.reduce((n, s) => n + s.tuiles.length, 0);
  const montrees = useTuilesMontrees(total);
  return (
    <ul>
      {partagerLesTuiles(sections, (s) => s.tuiles, montrees).flatMap(({ tuiles }) =>
        tuiles.map((t) => <li key={t}>{t}</li>),
      )}
    </ul>
  );
}

describe("a long list drawn a slice at a time", () => {
  it("draws a screenful first, then every tile in order", async () => {
    const sections = [section("a", 150), section("b", 300), section("c", 200)];
    const { container } = render(<Liste sections={sections} />);
    const dessinees = () => [...container.querySelectorAll("li")].map((li) => li.textContent);
    expect(dessinees()).toHaveLength(PREMIERES_TUILES);
    await waitFor(() => expect(dessinees()).toEqual(sections.flatMap((s) => s.tuiles)));
  });

  it("keeps every tile once a shorter list grows again", async () => {
    const longue = [section("a", 400)];
    const { container, rerender } = render(<Liste sections={longue} />);
    const nombre = () => container.querySelectorAll("li").length;
    await waitFor(() => expect(nombre()).toBe(400));
    rerender(<Liste sections={[section("a", 3)]} />);
    expect(nombre()).toBe(3);
    rerender(<Liste sections={longue} />);
    expect(nombre()).toBe(400);
  });
});
