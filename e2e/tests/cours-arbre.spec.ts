// A new student builds the course tree in Chromium against the real host:
// a year, a semester (an equal second name only warned about), two subjects
// with their colours, a group; then renames a subject, reorders the subjects
// by their grip and deletes one after its confirmation — the vault's
// database read after each step. « Cours » then opens the semester.
import type { Locator, Page } from "@playwright/test";
import { expect, test } from "../hote";
import { lignes, ouvrirCoffre, ouvrirLApplication } from "../coffreDecks";

const nav = (page: Page) =>
  page.getByRole("navigation", { name: "Navigation" });

async function creerParLInvite(
  page: Page,
  bouton: string,
  invite: string,
  nom: string,
) {
  await page.getByRole("button", { name: bouton, exact: true }).click();
  const dialogue = page.getByRole("dialog", { name: invite });
  await dialogue.getByRole("textbox").fill(nom);
  await dialogue.getByRole("button", { name: "Créer" }).click();
}

async function glisser(page: Page, poignee: Locator, cible: Locator) {
  const depart = (await poignee.boundingBox())!;
  const arrivee = (await cible.boundingBox())!;
  await page.mouse.move(
    depart.x + depart.width / 2,
    depart.y + depart.height / 2,
  );
  await page.mouse.down();
  await page.mouse.move(
    arrivee.x + arrivee.width / 2,
    arrivee.y + arrivee.height / 2,
    { steps: 12 },
  );
  await page.mouse.up();
}

test("a new student builds, renames, reorders and prunes the course tree", async ({
  page,
  hote,
}) => {
  const coffre = await ouvrirCoffre(hote);
  await page.setViewportSize({ width: 1280, height: 860 });
  await ouvrirLApplication(page, hote);
  await nav(page).getByRole("link", { name: "Cours" }).click();
  await expect(page).toHaveURL(/\/library$/);
  await expect(page.getByText("Crée une année pour commencer.")).toBeVisible();

  await creerParLInvite(
    page,
    "Année",
    "Nouvelle année (ex. DFGSM2 2025-2026)",
    "DFGSM2 2025-2026",
  );
  await page
    .getByRole("article", { name: "DFGSM2 2025-2026" })
    .getByRole("link")
    .click();
  await creerParLInvite(page, "Semestre", "Nouveau semestre (ex. S1)", "S3");
  await expect(page.getByRole("article", { name: "S3" })).toContainText(
    "0 matière",
  );
  await creerParLInvite(
    page,
    "Semestre",
    "Nouveau semestre (ex. S1)",
    "Semestre 3",
  );
  const avis = page.getByRole("alertdialog");
  await expect(avis.getByRole("heading")).toHaveText("« S3 » existe déjà");
  await avis.getByRole("button", { name: "Compris" }).click();
  expect(lignes(coffre, "SELECT label, position FROM semesters")).toEqual([
    { label: "S3", position: 1 },
  ]);

  await page.getByRole("article", { name: "S3" }).getByRole("link").click();
  for (const [nom, couleur] of [
    ["Anatomie", "#0b8043"],
    ["Biochimie", null],
  ] as const) {
    await page.getByRole("button", { name: "Matière", exact: true }).click();
    await page.getByPlaceholder("Nom de la matière (ex. Anatomie)").fill(nom);
    if (couleur) await page.getByRole("radio", { name: couleur }).click();
    await page.getByRole("button", { name: "Créer" }).click();
    await expect(page.getByRole("article", { name: nom })).toBeVisible();
  }
  await expect
    .poll(() =>
      lignes(
        coffre,
        "SELECT name, color, position FROM subjects ORDER BY position",
      ),
    )
    .toEqual([
      { name: "Anatomie", color: "#0b8043", position: 1 },
      { name: "Biochimie", color: "#8e24aa", position: 2 },
    ]);

  await page
    .getByRole("article", { name: "Anatomie" })
    .getByRole("link", { name: "Anatomie" })
    .click();
  await creerParLInvite(page, "Groupe", "Nouveau groupe", "Os");
  await expect(page.getByRole("article", { name: "Os" })).toContainText(
    "0 document",
  );
  await page
    .getByRole("navigation", { name: "Fil d'Ariane" })
    .getByRole("link", { name: "S3" })
    .click();

  const anatomie = page.getByRole("article", { name: "Anatomie" });
  await anatomie.getByRole("button", { name: /^Modifier/ }).click();
  const nom = page.getByRole("textbox", { name: "Nom de la matière" });
  await nom.fill("Anatomie générale");
  await nom.press("Enter");
  await expect(
    page.getByRole("article", { name: "Anatomie générale" }),
  ).toContainText("1 groupe · 0 poly");

  const cartes = page.locator("article.carte-matiere");
  await glisser(
    page,
    page
      .getByRole("article", { name: "Biochimie" })
      .getByRole("button", { name: /^Déplacer/ }),
    page.getByRole("article", { name: "Anatomie générale" }),
  );
  await expect(cartes.first()).toHaveAttribute("aria-label", "Biochimie");
  await expect
    .poll(() =>
      lignes(coffre, "SELECT name, position FROM subjects ORDER BY position"),
    )
    .toEqual([
      { name: "Biochimie", position: 0 },
      { name: "Anatomie générale", position: 1 },
    ]);

  await page
    .getByRole("article", { name: "Biochimie" })
    .getByRole("button", { name: /^Supprimer/ })
    .click();
  const question = page.getByRole("alertdialog");
  await expect(question.getByRole("heading")).toHaveText(
    "Supprimer la matière « Biochimie » ?",
  );
  await question
    .getByRole("button", { name: "Supprimer définitivement" })
    .click();
  await expect(page.getByRole("article", { name: "Biochimie" })).toHaveCount(0);
  await expect
    .poll(() =>
      lignes(coffre, "SELECT name FROM subjects WHERE deleted_at IS NULL"),
    )
    .toEqual([{ name: "Anatomie générale" }]);

  await page
    .getByRole("navigation", { name: "Fil d'Ariane" })
    .getByRole("link", { name: "Cours" })
    .click();
  await expect(page).toHaveURL(/\/library$/);
  await nav(page).getByRole("link", { name: "Cours" }).click();
  await expect(page).toHaveURL(/\/library\/semestre\//);
  await expect(
    page.getByRole("article", { name: "Anatomie générale" }),
  ).toBeVisible();
});
