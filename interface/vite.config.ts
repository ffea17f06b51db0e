import { defineConfig } from "vite";
import react from "@vitejs/plugin-react";
import { fileURLToPath } from "node:url";

// Besides the page, the card rendering module is an entry of its own with a
// fixed name and its exports kept, so screens load it lazily and the
// end-to-end tests can drive the very code the page runs.
const ENTREES_NOMMEES: Record<string, string> = {
  "rendu-carte": fileURLToPath(new URL("./cards/notes/affichage.ts", import.meta.url)),
  "ecrans-cartes": fileURLToPath(new URL("./cards/ecrans/index.tsx", import.meta.url)),
};

export default defineConfig({
  plugins: [react()],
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
