import { defineConfig, type Plugin } from "vite";
import react from "@vitejs/plugin-react";
import { readFileSync } from "node:fs";
import { fileURLToPath } from "node:url";
import { DOSSIER_DES_RESSOURCES, FICHIERS_DU_MOTEUR } from "./library/documents/ocr/fichiersDuMoteur";

// Besides the page, the card rendering module is an entry of its own with a
// fixed name and its exports kept, so screens load it lazily and the
// end-to-end tests can drive the very code the page runs.
const ENTREES_NOMMEES: Record<string, string> = {
  "rendu-carte": fileURLToPath(new URL("./cards/notes/affichage.ts", import.meta.url)),
  "ecrans-cartes": fileURLToPath(new URL("./cards/ecrans/index.tsx", import.meta.url)),
};

const fichierInstalle = (chemin: string) =>
  fileURLToPath(new URL(`./node_modules/${chemin}`, import.meta.url));

// The recognition engine's worker, cores and French data, copied from the
// installed packages into the program's resources, and served as such by
// the development server: the engine never reaches for a network address.
function ressourcesDuMoteur(): Plugin {
  const dossier = DOSSIER_DES_RESSOURCES.replace(/^\//, "");
  return {
    name: "orbilane-moteur-ocr",
    generateBundle() {
      for (const [nom, chemin] of Object.entries(FICHIERS_DU_MOTEUR))
        this.emitFile({
          type: "asset",
          fileName: `${dossier}/${nom}`,
          source: readFileSync(fichierInstalle(chemin)),
        });
    },
    configureServer(serveur) {
      serveur.middlewares.use(DOSSIER_DES_RESSOURCES, (requete, reponse, suite) => {
        const chemin = FICHIERS_DU_MOTEUR[(requete.url ?? "").replace(/^\/|\?.*$/g, "")];
        if (!chemin) return suite();
        const type = chemin.endsWith(".wasm")
          ? "application/wasm"
          : chemin.endsWith(".gz")
            ? "application/gzip"
            : "text/javascript";
        reponse.setHeader("Content-Type", type);
        reponse.end(readFileSync(fichierInstalle(chemin)));
      });
    },
  };
}

export default defineConfig({
  plugins: [react(), ressourcesDuMoteur()],
  base: "/",
  build: {
    outDir: "dist",
    emptyOutDir: true,
    target: "es2022",
    sourcemap: false,
    rollupOptions: {
      input: { index: fileURLToPath(new URL("./index.html", import.meta.url)), ...ENTREES_NOMMEES },
      preserveEntrySignatures: "exports-only",
      output: {
        entryFileNames: (morceau) =>
          morceau.name in ENTREES_NOMMEES ? `assets/${morceau.name}.js` : "assets/[name]-[hash].js",
      },
    },
  },
});
