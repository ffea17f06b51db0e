// The first start of the application in Chromium, against the real host
// with a fresh home: the vault set-up screen, the folder chosen through the
// host's picker, the first-run chooser, the main layout, the vault on disk.
import { execFileSync } from "node:child_process";
import { existsSync, mkdirSync } from "node:fs";
import { join } from "node:path";
import { test as base, expect, lancerHote, type HoteLance } from "../hote";

interface Depart {
  hote: HoteLance;
  coffre: string;
}

// The host's folder picker answers with `coffre` (a folder of the home),
// or as cancelled when `dossierChoisi` is false.
const test = base.extend<{ dossierChoisi: boolean; depart: Depart }>({
  dossierChoisi: [true, { option: true }],
  depart: async ({ dossierChoisi }, utiliser) => {
    let coffre = "";
    const { hote, arreter } = await lancerHote((maison) => {
      coffre = join(maison, "Mes études", "Orbilane");
      mkdirSync(coffre, { recursive: true });
      return { ORBILANE_DOSSIER_ESSAI: dossierChoisi ? coffre : "" };
    });
    await utiliser({ hote, coffre });
    await arreter();
  },
});

function tables(base: string): string[] {
  const sortie = execFileSync(
    "sqlite3",
    [base, "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"],
    {
      encoding: "utf8",
    },
  );
  return sortie.split("\n").filter((nom) => nom !== "");
}

test("first start in French: set-up screen, folder, chooser, main layout, vault on disk", async ({
  page,
  depart,
}) => {
  await page.goto(depart.hote.adresse);
  await expect(
    page.getByRole("heading", { name: "Où ranger tes cours ?" }),
  ).toBeVisible();
  await expect(page.locator("html")).toHaveAttribute("lang", "fr");
  await expect(page.getByText("orbilane.db", { exact: true })).toBeVisible();
  await page.getByRole("button", { name: "Choisir le dossier" }).click();

  const choix = page.getByRole("dialog", {
    name: "Qu'est-ce que tu viens faire ici ?",
  });
  await expect(choix).toBeVisible();
  await expect(
    page.getByRole("navigation", { name: "Navigation" }),
  ).toBeVisible();
  // Drawn over the home screen (the course years while the dashboard is not
  // built, the decks before the library had screens), whose own styles are
  // in by then: the ready profiles keep their chooser's layout, each name
  // whole on its button.
  await expect(
    page.locator(".ecrans-cours, .ecrans-cartes").first(),
  ).toBeAttached();
  for (const nom of [
    "Tout",
    "Flashcards uniquement",
    "QCM uniquement",
    "Cours et flashcards",
  ]) {
    const profil = choix.getByRole("button", { name: nom, exact: true });
    expect([
      nom,
      await profil.evaluate(
        (bouton) => bouton.scrollWidth <= bouton.clientWidth,
      ),
    ]).toEqual([nom, true]);
  }
  await choix.getByRole("button", { name: "QCM uniquement" }).click();
  await choix.getByRole("combobox").selectOption("medecine");
  await choix.getByText("Externat (EDN)").click();
  await expect(
    choix.getByRole("radio", { name: "Externat (EDN)" }),
  ).toBeChecked();
  await choix.getByRole("button", { name: "Terminé" }).click();
  await expect(choix).toBeHidden();
  expect(
    await page.evaluate(() => [
      localStorage.getItem("orbilane.usage"),
      localStorage.getItem("orbilane.parcours"),
    ]),
  ).toEqual(['["qcm","j"]', '{"filiere":"medecine","etape":"externat"}']);
  expect(
    await page.evaluate(() => localStorage.getItem("vantrel.vaultRoot")),
  ).toBe(depart.coffre);

  // The vault on disk: its folders and its database with every table.
  for (const nom of ["Cours", "Decks", "orbilane.db"])
    expect(existsSync(join(depart.coffre, nom))).toBe(true);
  const noms = tables(join(depart.coffre, "orbilane.db"));
  expect(noms).toContain("_meta");
  expect(noms.filter((nom) => nom !== "_meta")).toHaveLength(29);

  // A reload opens the same vault straight away: no set-up, no chooser.
  await page.reload();
  await expect(
    page.getByRole("navigation", { name: "Navigation" }),
  ).toBeVisible();
  await expect(
    page.getByRole("heading", { name: "Où ranger tes cours ?" }),
  ).toHaveCount(0);
  await expect(page.getByRole("dialog")).toHaveCount(0);
});

test.describe("with the folder dialog cancelled", () => {
  test.use({ dossierChoisi: false });

  test("the set-up screen stays as it was, without an error line", async ({
    page,
    depart,
  }) => {
    await page.goto(depart.hote.adresse);
    const bouton = page.getByRole("button", { name: "Choisir le dossier" });
    await bouton.click();
    await expect(bouton).toBeEnabled();
    await expect(
      page.getByRole("heading", { name: "Où ranger tes cours ?" }),
    ).toBeVisible();
    await expect(page.getByRole("alert")).toHaveCount(0);
    expect(
      await page.evaluate(() => localStorage.getItem("vantrel.vaultRoot")),
    ).toBeNull();
  });
});

test.describe("with an English browser", () => {
  test.use({ locale: "en-US" });

  test("the same first start speaks English", async ({ page, depart }) => {
    await page.goto(depart.hote.adresse);
    await expect(
      page.getByRole("heading", { name: "Where should your courses go?" }),
    ).toBeVisible();
    await expect(page.locator("html")).toHaveAttribute("lang", "en");
    await page.getByRole("button", { name: "Choose the folder" }).click();
    const choix = page.getByRole("dialog", { name: "What brings you here?" });
    await expect(choix).toBeVisible();
    await expect(
      choix.getByText("Remember through spaced repetition"),
    ).toBeVisible();
    await choix.getByRole("button", { name: "Done" }).click();
    await expect(choix).toBeHidden();
    expect(tables(join(depart.coffre, "orbilane.db"))).toHaveLength(30);
    await page.reload();
    await expect(
      page.getByRole("navigation", { name: "Navigation" }),
    ).toBeVisible();
    await expect(page.getByRole("dialog")).toHaveCount(0);
  });
});

test.describe("start-up error net", () => {
  test("a bundle that cannot load shows why", async ({ page, depart }) => {
    await page.route(/\/assets\/index-[^/]*\.js$/, (route) => route.abort());
    await page.goto(depart.hote.adresse);
    const boite = page.locator("[data-filet=demarrage]");
    await expect(
      boite.getByRole("heading", { name: "Orbilane n'a pas pu démarrer" }),
    ).toBeVisible();
    await expect(boite).toContainText("envoie-la, elle suffit à corriger.");
    await expect(boite.locator("pre")).toHaveText(
      /^erreur au chargement\nindex-[\w-]+\.js$/,
    );
  });

  test("a bundle that fails while running shows its error and where, as text", async ({
    page,
    depart,
  }) => {
    await page.route(/\/assets\/index-[^/]*\.js$/, (route) =>
      route.fulfill({
        contentType: "text/javascript",
        body: '\n\nthrow new Error("<b>boum</b>");\n',
      }),
    );
    await page.goto(depart.hote.adresse);
    const bloc = page.locator("[data-filet=demarrage] pre");
    await expect(bloc).toHaveText(/<b>boum<\/b>\nindex-[\w-]+\.js:3$/);
    await expect(page.locator("[data-filet=demarrage] b")).toHaveCount(0);
  });

  test.describe("in English", () => {
    test.use({ locale: "en-GB" });
    test("the box speaks English", async ({ page, depart }) => {
      await page.route(/\/assets\/index-[^/]*\.js$/, (route) => route.abort());
      await page.goto(depart.hote.adresse);
      await expect(
        page.getByRole("heading", { name: "Orbilane couldn't start" }),
      ).toBeVisible();
      await expect(page.locator("[data-filet=demarrage] pre")).toHaveText(
        /^error while loading\n/,
      );
    });
  });
});
