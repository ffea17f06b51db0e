import { defineConfig } from "vitest/config";

export default defineConfig({
  test: {
    include: ["**/*.test.ts", "**/*.test.tsx"],
    exclude: ["node_modules/**", "dist/**"],
    environment: "node",
    // The sheets are read for real: component tests look at computed styles.
    css: true,
    testTimeout: 20000,
    hookTimeout: 30000,
    env: { TZ: "Europe/Paris", LANG: "fr_FR.UTF-8" },
  },
});
