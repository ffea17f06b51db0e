// The start screens when the vault cannot be opened: the set-up screen
// keeps its own error line, the store error screen retries or points at the
// folder again.
import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { test as base, expect, lancerHote, type HoteLance } from "../hote";

interface Dossiers {
  hote: HoteLance;
  abime: string; // a folder whose database file is not a database
  sain: string; // an empty folder, what the picker answers
}

const test = base.extend<{ pickerSurAbime: boolean; dossiers: Dossiers }>({
  pickerSurAbime: [false, { option: true }],
  dossiers: async ({ pickerSurAbime }, utiliser) => {
    // Outside the home, where the host's own search would find it first.
    const ailleurs = mkdtempSync(join(tmpdir(), "orbilane-e2e-abime-"));
    const abime = join(ailleurs, "Abîmé");
    mkdirSync(abime);
    writeFileSync(join(abime, "orbilane.db"), "ceci n'est pas une base ".repeat(200));
    let sain = "";
    const { hote, arreter } = await lancerHote((maison) => {
      sain = join(maison, "Sain");
      mkdirSync(sain);
      return { ORBILANE_DOSSIER_ESSAI: pickerSurAbime ? abime : sain };
    });
    await utiliser({ hote, abime, sain });
    await arreter();
    rmSync(ailleurs, { recursive: true, force: true });
  },
});

test.describe("a chosen folder that cannot be opened", () => {
  test.use({ pickerSurAbime: true });

  test("shows the host's message on the set-up screen, and remembers the folder", async ({
    page,
    dossiers,
  }) => {
    await page.goto(dossiers.hote.adresse);
    await page.getByRole("button", { name: "Choisir le dossier" }).click();
    await expect(page.getByRole("alert")).toContainText("file is not a database");
    await expect(page.getByRole("heading", { name: "Où ranger tes cours ?" })).toBeVisible();
    await expect(page.getByRole("button", { name: "Choisir le dossier" })).toBeEnabled();
    expect(await page.evaluate(() => localStorage.getItem("vantrel.vaultRoot"))).toBe(dossiers.abime);
  });
});

test.describe("the store error screen", () => {
  test.beforeEach(async ({ page, dossiers }) => {
    await page.goto(dossiers.hote.adresse);
    await page.evaluate((racine) => localStorage.setItem("vantrel.vaultRoot", racine), dossiers.abime);
    await page.reload();
    await expect(page.getByRole("heading", { name: "Base locale inaccessible" })).toBeVisible();
    await expect(page.getByRole("alert")).toContainText("file is not a database");
  });

  test("retries, and opens the vault once it is repaired", async ({ page, dossiers }) => {
    await page.getByRole("button", { name: "Réessayer" }).click();
    await expect(page.getByRole("heading", { name: "Base locale inaccessible" })).toBeVisible();
    await expect(page.getByRole("button", { name: "Réessayer" })).toBeEnabled();
    writeFileSync(join(dossiers.abime, "orbilane.db"), "");
    await page.getByRole("button", { name: "Réessayer" }).click();
    await expect(page.getByRole("navigation", { name: "Navigation" })).toBeVisible();
  });

  test("points at the folder again", async ({ page, dossiers }) => {
    await page.getByRole("button", { name: "Retrouver mon dossier" }).click();
    await expect(page.getByRole("navigation", { name: "Navigation" })).toBeVisible();
    expect(await page.evaluate(() => localStorage.getItem("vantrel.vaultRoot"))).toBe(dossiers.sain);
  });
});
