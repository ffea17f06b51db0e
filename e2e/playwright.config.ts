import { defineConfig } from "@playwright/test";
import { LANCEMENT_CHROMIUM } from "./chromium";

// Debian's Chromium, never a downloaded browser. As root it needs
// --no-sandbox; the network flags keep it from stalling on the closed network.
export default defineConfig({
  testDir: "./tests",
  outputDir: "../build/e2e-resultats",
  timeout: 30_000,
  workers: 1,
  reporter: [["list"]],
  use: {
    headless: true,
    locale: "fr-FR",
    timezoneId: "Europe/Paris",
    screenshot: "only-on-failure",
    launchOptions: LANCEMENT_CHROMIUM,
  },
});
