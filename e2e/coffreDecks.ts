// What the flashcards tests share: a vault opened in the host, rows read
// back with sqlite3, the application opened (its usage choice closed on a
// first launch) and mounted on the flashcards with one subject ready, moves
// made the way the application makes them, and a deck created from the
// "Autres actions" menu.
import { execFileSync } from "node:child_process";
import { mkdirSync } from "node:fs";
import { join } from "node:path";
import type { Page } from "@playwright/test";
import { expect, type HoteLance } from "./hote";

export const PNG_BASE64 =
  "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8BQDwAEhQGAhKmMIQAAAABJRU5ErkJggg==";

// A PNG pasted as a file, the way the system hands one over: on the focused
// element, or on the page itself when nothing in it is meant to hold it.
export async function collerUneImage(
  page: Page,
  nom: string,
  cible: "focus" | "page" = "focus",
) {
  await page.evaluate(
    ([png, nom, cible]) => {
      const octets = Uint8Array.from(atob(png), (c) => c.charCodeAt(0));
      const donnees = new DataTransfer();
      donnees.items.add(new File([octets], nom, { type: "image/png" }));
      (cible === "page"
        ? document.body
        : document.activeElement
      )?.dispatchEvent(
        new ClipboardEvent("paste", {
          clipboardData: donnees,
          bubbles: true,
          cancelable: true,
        }),
      );
    },
    [PNG_BASE64, nom, cible] as const,
  );
}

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

// The sqlite3 shell on the vault's database: options first, the SQL (or
// dot command) last.
export const sqlite = (coffre: string, ...args: string[]): string =>
  execFileSync(
    "sqlite3",
    [...args.slice(0, -1), join(coffre, "orbilane.db"), args.at(-1)!],
    { encoding: "utf8" },
  );

export const lignes = (
  coffre: string,
  sql: string,
): Record<string, unknown>[] => {
  const sortie = sqlite(coffre, "-json", sql).trim();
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

// The application opens the vault and shows its navigation; only a first
// launch asks what the learner comes for.
export async function ouvrirLApplication(
  page: Page,
  hote: HoteLance,
  premierLancement = true,
) {
  await page.goto(hote.adresse);
  await expect(
    page.getByRole("navigation", { name: "Navigation" }),
  ).toBeVisible();
  if (premierLancement) await fermerLeChoixDUsage(page);
}

export async function allerAuxFlashcards(page: Page) {
  await page
    .getByRole("navigation", { name: "Navigation" })
    .getByRole("link", { name: "Flashcards" })
    .click();
  await expect(
    page.getByRole("heading", { name: "Flashcards", level: 1 }),
  ).toBeVisible();
}

// A move the way the application makes one (pushState, then popstate).
export async function allerA(page: Page, chemin: string) {
  await page.evaluate((c) => {
    history.pushState({}, "", c);
    dispatchEvent(new PopStateEvent("popstate"));
  }, chemin);
}

// The application opens the vault; subjects are prepared through the data
// façade, then the learner goes to the flashcards from the navigation.
export async function monter(
  page: Page,
  hote: HoteLance,
  premierLancement = true,
  matieres: readonly string[] = ["Cardiologie"],
) {
  await ouvrirLApplication(page, hote, premierLancement);
  await page.evaluate(
    `import("/assets/ecrans-cartes.js").then(async (m) => {
      const annee = await m.api.createYear("P1");
      const semestre = await m.api.createSemester(annee.id, "S1");
      for (const nom of ${JSON.stringify(matieres)}) await m.api.createSubject(semestre.id, nom, null);
    })`,
  );
  await allerAuxFlashcards(page);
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
