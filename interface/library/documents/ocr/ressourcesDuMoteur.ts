// Where the recognition engine finds its worker, its core and the French
// trained data: in the page, the program's own resources under "/tesseract"
// (copied there by the interface's build); outside a page (tools, tests
// under Node), the installed packages. Never a network address, and nothing
// kept in the page's storage.

import {
  CŒUR_SANS_SIMD,
  CŒUR_SIMD,
  DOSSIER_DES_DONNEES,
  DOSSIER_DES_RESSOURCES,
  FICHIER_DU_TRAVAILLEUR,
} from "./fichiersDuMoteur";

export interface RessourcesDuMoteur {
  workerPath?: string;
  corePath?: string;
  langPath: string;
  cacheMethod: "none";
  gzip: true;
  workerBlobURL: false;
}

// The smallest module using a SIMD instruction: valid only where the engine
// can run the faster core.
const MODULE_SIMD = new Uint8Array([
  0, 97, 115, 109, 1, 0, 0, 0, 1, 5, 1, 96, 0, 1, 123, 3, 2, 1, 0, 10, 10, 1, 8, 0, 65, 0, 253, 15, 253, 98,
  11,
]);

export const simdDisponible = (): boolean => {
  try {
    return WebAssembly.validate(MODULE_SIMD);
  } catch {
    return false;
  }
};

export function ressourcesDeLaPage(adresseDeLaPage: string, simd: boolean): RessourcesDuMoteur {
  const dossier = new URL(`${DOSSIER_DES_RESSOURCES}/`, adresseDeLaPage).href;
  return {
    workerPath: dossier + FICHIER_DU_TRAVAILLEUR,
    corePath: dossier + (simd ? CŒUR_SIMD : CŒUR_SANS_SIMD),
    langPath: dossier.replace(/\/$/, ""),
    cacheMethod: "none",
    gzip: true,
    workerBlobURL: false,
  };
}

// Named through a variable so that the page's bundle leaves it out.
const MODULE_NODE = "node:module";

async function ressourcesHorsDeLaPage(): Promise<RessourcesDuMoteur> {
  const { createRequire } = (await import(/* @vite-ignore */ MODULE_NODE)) as typeof import("node:module");
  const paquet = createRequire(import.meta.url).resolve("@tesseract.js-data/fra/package.json");
  return {
    langPath: paquet.replace(/package\.json$/, DOSSIER_DES_DONNEES.split("/").slice(2).join("/")),
    cacheMethod: "none",
    gzip: true,
    workerBlobURL: false,
  };
}

export function ressourcesDuMoteur(): Promise<RessourcesDuMoteur> {
  return typeof window === "object" && typeof Worker === "function"
    ? Promise.resolve(ressourcesDeLaPage(window.location.href, simdDisponible()))
    : ressourcesHorsDeLaPage();
}
