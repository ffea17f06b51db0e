import { describe, expect, it } from "vitest";
import { nomLibre } from "./nomLibre";

const pris = (noms: string[]) => {
  const ensemble = new Set(noms);
  return async (rel: string) => ensemble.has(rel);
};
const jusqua = (dernier: number) => [
  "D/x.pdf",
  ...Array.from({ length: dernier - 1 }, (_, i) => `D/x-${i + 2}.pdf`),
];

describe("the first free name", () => {
  it.each([
    ["nothing there", [], "D/x.pdf"],
    ["the name taken", ["D/x.pdf"], "D/x-2.pdf"],
    ["a gap", ["D/x.pdf", "D/x-3.pdf"], "D/x-2.pdf"],
    ["up to -498 taken", jusqua(498), "D/x-499.pdf"],
    ["up to -499 taken", jusqua(499), "D/x-1767225600000.pdf"],
  ])("%s", async (_cas, noms, attendu) => {
    expect(await nomLibre("D", "x", "pdf", pris(noms), () => 1767225600000)).toBe(attendu);
  });
});
