import { existsSync } from "node:fs";
import { fileURLToPath } from "node:url";
import { describe, expect, it } from "vitest";
import { FICHIERS_DU_MOTEUR } from "./fichiersDuMoteur";
import { ressourcesDeLaPage } from "./ressourcesDuMoteur";

describe("the engine's resources in the page", () => {
  it.each([
    [true, "tesseract-core-simd-lstm.js"],
    [false, "tesseract-core-lstm.js"],
  ])("with SIMD %s: every file from the program's own resources, nothing cached", (simd, coeur) => {
    const ressources = ressourcesDeLaPage("orbilane://app/atelier?doc=1#x", simd);
    expect(ressources).toEqual({
      workerPath: "orbilane://app/tesseract/worker.min.js",
      corePath: `orbilane://app/tesseract/${coeur}`,
      langPath: "orbilane://app/tesseract",
      cacheMethod: "none",
      gzip: true,
      workerBlobURL: false,
    });
  });

  it("asks only for files the build copies, each one installed", () => {
    const { workerPath = "", corePath = "" } = ressourcesDeLaPage("http://127.0.0.1:1/", true);
    const demandes = [workerPath, corePath, `${ressourcesDeLaPage("http://127.0.0.1:1/", false).corePath}`]
      .map((adresse) => adresse.split("/").at(-1))
      .concat("fra.traineddata.gz", "tesseract-core-simd-lstm.wasm", "tesseract-core-lstm.wasm");
    expect(Object.keys(FICHIERS_DU_MOTEUR).sort()).toEqual([...new Set(demandes)].sort());
    for (const chemin of Object.values(FICHIERS_DU_MOTEUR))
      expect(existsSync(fileURLToPath(new URL(`../../../node_modules/${chemin}`, import.meta.url)))).toBe(
        true,
      );
  });
});
