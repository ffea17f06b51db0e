// Convergence of simulated devices sharing one journal folder.
//
// The normal run checks a fixed set of seeds. For the long run, thousands of
// cases:  ORBILANE_PROPRIETES=grand npx vitest run link/tests/convergence.test.ts
// A failing case prints its seed and settings; replay it with
//   ORBILANE_GRAINE=<seed> npx vitest run link/tests/convergence.test.ts

import { describe, expect, it, vi } from "vitest";
import { simuler, type Reglages } from "../essais/lien/simulation";

const grand = process.env.ORBILANE_PROPRIETES === "grand";
const graineSeule = process.env.ORBILANE_GRAINE ? Number(process.env.ORBILANE_GRAINE) : null;

function reglagesPour(graine: number): Reglages {
  const mode = graine % 4;
  return {
    appareils: 3 + (graine % 3),
    actions: 260,
    pannes: mode !== 0,
    fenetres: mode === 2 || mode === 3,
    livraisonAleatoire: mode !== 1,
    seuilCompaction: 3 + (graine % 5),
  };
}

const graines =
  graineSeule !== null ? [graineSeule] : Array.from({ length: grand ? 5000 : 120 }, (_, i) => 1000 + i);

describe("convergence de plusieurs appareils", () => {
  it(
    `chaque appareil finit égal à l'oracle et aucune écriture acquittée n'est perdue (${graines.length} cas)`,
    { timeout: grand ? 3_600_000 : 120_000 },
    async () => {
      vi.spyOn(console, "warn").mockImplementation(() => undefined);
      const echecs: string[] = [];
      for (const graine of graines) {
        const r = await simuler(graine, reglagesPour(graine));
        if (r.ecarts.length > 0 || r.pertes.length > 0) {
          echecs.push(
            `graine ${graine} ${JSON.stringify(reglagesPour(graine))}\n  ${[...r.ecarts, ...r.pertes.map((p) => `perdu : ${p}`)].slice(0, 8).join("\n  ")}`,
          );
        }
      }
      expect(echecs).toEqual([]);
    },
  );
});
