// The recognition engine's files the program carries in its resources,
// under "/tesseract", each with the installed package file it is copied
// from at build time. Only the LSTM cores are carried (the older engine is
// never used), with and without SIMD, and the integer French data.

export const DOSSIER_DES_RESSOURCES = "/tesseract";
export const FICHIER_DU_TRAVAILLEUR = "worker.min.js";
export const CŒUR_SIMD = "tesseract-core-simd-lstm.js";
export const CŒUR_SANS_SIMD = "tesseract-core-lstm.js";
export const DOSSIER_DES_DONNEES = "@tesseract.js-data/fra/4.0.0_best_int";
export const DONNEES_FRANCAISES = "fra.traineddata.gz";

export const FICHIERS_DU_MOTEUR: Readonly<Record<string, string>> = Object.freeze({
  [FICHIER_DU_TRAVAILLEUR]: "tesseract.js/dist/worker.min.js",
  [CŒUR_SIMD]: "tesseract.js-core/tesseract-core-simd-lstm.js",
  "tesseract-core-simd-lstm.wasm": "tesseract.js-core/tesseract-core-simd-lstm.wasm",
  [CŒUR_SANS_SIMD]: "tesseract.js-core/tesseract-core-lstm.js",
  "tesseract-core-lstm.wasm": "tesseract.js-core/tesseract-core-lstm.wasm",
  [DONNEES_FRANCAISES]: `${DOSSIER_DES_DONNEES}/${DONNEES_FRANCAISES}`,
});
