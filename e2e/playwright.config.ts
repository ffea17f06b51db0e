import { defineConfig } from "@playwright/test";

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
    launchOptions: {
      executablePath: "/usr/bin/chromium",
      args: [
        "--no-sandbox",
        "--disable-gpu",
        "--disable-quic",
        "--no-first-run",
        "--disable-background-networking",
        "--disable-component-update",
        "--disable-sync",
      ],
    },
  },
});
