// What the decks and editors tests share: a vault opened in the host, rows
// read back with sqlite3, the application mounted on the flashcards with
// one subject ready, and a deck created from the "Autres actions" menu.
import { execFileSync } from "node:child_process";
import { mkdirSync } from "node:fs";
import { join } from "node:path";
import type { Page } from "@playwright/test";
import { expect, type HoteLance } from "./hote";

export const PNG_BASE64 =
  "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8BQDwAEhQGAhKmMIQAAAABJRU5ErkJggg==";

export async function ouvrirCoffre(hote: HoteLance): Promise<string> {
  const coffre = join(hote.maison, "coffre");
  mkdirSync(coffre, { recursive: true });
  const jeton = new URL(hote.adresse).hash.replace("#jeton=", "");
  const reponse = await fetch(`${hote.origine}/__invoke`, {
    method: "POST",
    headers: { "Content-Type": "application/json", "X-Orbilane-Jeton": jeton },
    body: JSON.stringify({ cmd: "vault_open", args: { root: coffre } }),
  });
  expect(await reponse.json()).toHaveProperty("ok");
  return coffre;
}

export const lignes = (
  coffre: string,
  sql: string,
): Record<string, unknown>[] => {
  const sortie = execFileSync(
    "sqlite3",
    ["-json", join(coffre, "orbilane.db"), sql],
    {
      encoding: "utf8",
    },
  ).trim();
  return sortie === "" ? [] : (JSON.parse(sortie) as Record<string, unknown>[]);
};

export const compte = (coffre: string, sql: string) => () =>
  Number(lignes(coffre, sql)[0]?.n ?? -1);

export async function fermerLeChoixDUsage(page: Page) {
  const choix = page.getByRole("dialog", {
    name: "Qu'est-ce que tu viens faire ici ?",
  });
  await expect(choix).toBeVisible();
  await choix.getByRole("button", { name: "Terminé" }).click();
  await expect(choix).toBeHidden();
}

// The application opens the vault; subjects are prepared through the data
// façade, then the learner goes to the flashcards from the navigation.
export async function monter(
  page: Page,
  hote: HoteLance,
  premierLancement = true,
  matieres: readonly string[] = ["Cardiologie"],
) {
  await page.goto(hote.adresse);
  const navigation = page.getByRole("navigation", { name: "Navigation" });
  await expect(navigation).toBeVisible();
  if (premierLancement) await fermerLeChoixDUsage(page);
  await page.evaluate(
    `import("/assets/ecrans-cartes.js").then(async (m) => {
      const annee = await m.api.createYear("P1");
      const semestre = await m.api.createSemester(annee.id, "S1");
      for (const nom of ${JSON.stringify(matieres)}) await m.api.createSubject(semestre.id, nom, null);
    })`,
  );
  await navigation.getByRole("link", { name: "Flashcards" }).click();
  await expect(
    page.getByRole("heading", { name: "Flashcards", level: 1 }),
  ).toBeVisible();
}

export async function ouvrirAutresActions(page: Page, entree: string) {
  await page.getByRole("button", { name: "Autres actions" }).click();
  await page
    .getByRole("menu", { name: "Autres actions" })
    .getByRole("menuitem", { name: entree })
    .click();
}

export async function nouveauDeck(page: Page, nom: string) {
  await ouvrirAutresActions(page, "Nouveau deck");
  await page.getByPlaceholder("Nom du deck (ex. Anatomie — Foie)").fill(nom);
  await page.getByRole("button", { name: "Créer", exact: true }).click();
  await expect(
    page.getByRole("button", { name: nom, exact: true }),
  ).toBeVisible();
}
