// The calendar in Chromium against the real host: files in the shapes that
// web, desktop and office calendars export are imported through the
// calendar's dialog, their events land in the vault's database at the right
// times, the report's figures match and a second import finds everything
// there; an exam saved with its subject sets its deck deadline and counts
// down; the week and month views are pictured, light and dark.
import { mkdirSync } from "node:fs";
import { join } from "node:path";
import type { Page } from "@playwright/test";
import { expect, test } from "../hote";
import {
  allerA,
  lignes,
  ouvrirCoffre,
  ouvrirLApplication,
} from "../coffreDecks";

const ICS = (nom: string) => join(__dirname, "..", "ics", nom);
const CAPTURES = join(__dirname, "..", "..", "build", "captures");
// Monday 4 January 2027, 09:00 in Paris.
const MAINTENANT = new Date("2027-01-04T08:00:00Z");

async function importer(page: Page, fichier: string): Promise<string[]> {
  await page.locator("input[data-import-ics]").setInputFiles(ICS(fichier));
  const bilan = page.getByRole("alertdialog", {
    name: "Importer un calendrier (.ics)",
  });
  await expect(bilan).toBeVisible();
  const texte = await bilan.getByRole("status").locator("p").allTextContents();
  await bilan.getByRole("button", { name: "OK" }).click();
  return texte.map((t) => t.replace(/\u00a0/g, " "));
}

async function ouvrirLeCalendrier(
  page: Page,
  hote: Parameters<typeof ouvrirCoffre>[0],
) {
  await page.clock.setFixedTime(MAINTENANT);
  await page.setViewportSize({ width: 1280, height: 860 });
  await ouvrirLApplication(page, hote);
  await allerA(page, "/planning");
  await expect(
    page.getByRole("button", { name: "Importer un calendrier (.ics)" }),
  ).toBeVisible();
}

test("timetables exported by web, desktop and office calendars are imported once, at their Paris times", async ({
  page,
  hote,
}) => {
  test.setTimeout(90_000);
  const coffre = await ouvrirCoffre(hote);
  await ouvrirLeCalendrier(page, hote);
  await expect
    .poll(() =>
      lignes(
        coffre,
        "SELECT name FROM event_types WHERE deleted_at IS NULL ORDER BY position",
      ),
    )
    .toEqual([{ name: "CM" }, { name: "ED" }, { name: "TP" }]);

  expect(await importer(page, "agenda-web.ics")).toEqual([
    "8 événements importés.",
    "1 marqué comme épreuve.",
    "7 typés automatiquement d'après leur intitulé.",
  ]);
  expect(await importer(page, "agenda-bureau.ics")).toEqual([
    "2 événements importés.",
    "1 typé automatiquement d'après son intitulé.",
  ]);
  expect(await importer(page, "serie-deplacee.ics")).toEqual([
    "4 événements importés.",
    "4 typés automatiquement d'après leur intitulé.",
  ]);
  expect(await importer(page, "agenda-web.ics")).toEqual([
    "Rien de nouveau : les 8 événements de ce fichier sont déjà au calendrier.",
  ]);

  const evenements = () =>
    lignes(
      coffre,
      `SELECT e.title, e.starts_at, e.ends_at, e.all_day, e.is_exam, e.location, t.name AS type
       FROM calendar_events e LEFT JOIN event_types t ON t.id = e.type_id ORDER BY e.starts_at, e.title`,
    );
  await expect.poll(() => evenements().length).toBe(14);
  const parTitre = (debut: string) =>
    evenements()
      .filter((e) => String(e.title).startsWith(debut))
      .map((e) => [e.starts_at, e.ends_at, e.type, e.location]);
  // Mondays and Thursdays at 08:00 Paris time, the 14th excluded.
  expect(parTitre("CM Anatomie").map(([debut]) => debut)).toEqual([
    "2027-01-04T07:00:00.000Z",
    "2027-01-07T07:00:00.000Z",
    "2027-01-11T07:00:00.000Z",
    "2027-01-18T07:00:00.000Z",
    "2027-01-21T07:00:00.000Z",
    "2027-01-25T07:00:00.000Z",
    "2027-01-28T07:00:00.000Z",
  ]);
  expect(parTitre("Partiel")).toEqual([
    ["2027-01-29T08:00:00.000Z", "2027-01-29T11:00:00.000Z", null, null],
  ]);
  // The folded title read whole, the alarm's "Alarm notification" ignored.
  expect(parTitre("TD Biochimie")).toEqual([
    [
      "2027-01-05T13:00:00.000Z",
      "2027-01-05T15:00:00.000Z",
      "ED",
      "Salle 3, 12 rue de l'École de Médecine",
    ],
  ]);
  expect(
    evenements()
      .filter((e) => e.all_day === 1)
      .map((e) => [e.title, e.starts_at, e.ends_at]),
  ).toEqual([
    [
      "Journée d'intégration",
      "2027-01-07T23:00:00.000Z",
      "2027-01-08T22:59:00.000Z",
    ],
  ]);
  // The moved Wednesday is on Friday the 15th, in its own room; no extra one.
  expect(parTitre("TP Chimie")).toEqual([
    ["2027-01-06T09:00:00.000Z", "2027-01-06T11:00:00.000Z", "TP", "Labo 2"],
    ["2027-01-15T13:00:00.000Z", "2027-01-15T15:00:00.000Z", "TP", "Labo 4"],
    ["2027-01-20T09:00:00.000Z", "2027-01-20T11:00:00.000Z", "TP", "Labo 2"],
    ["2027-01-27T09:00:00.000Z", "2027-01-27T11:00:00.000Z", "TP", "Labo 2"],
  ]);
  await expect(page.locator("[data-compte-a-rebours]")).toHaveText(
    "Partiel de Physiologie · J-25",
  );
});

test("an exam with its subject and the box ticked sets the deck deadline and counts down", async ({
  page,
  hote,
}) => {
  test.setTimeout(90_000);
  const coffre = await ouvrirCoffre(hote);
  await page.clock.setFixedTime(MAINTENANT);
  await ouvrirLApplication(page, hote);
  await allerA(page, "/library");
  await page.getByRole("button", { name: "Année", exact: true }).click();
  await page.getByRole("dialog").getByRole("textbox").fill("L2 2026");
  await page.getByRole("dialog").getByRole("button", { name: "Créer" }).click();
  await page
    .getByRole("article", { name: "L2 2026" })
    .getByRole("link")
    .click();
  await page.getByRole("button", { name: "Semestre", exact: true }).click();
  await page.getByRole("dialog").getByRole("textbox").fill("S1");
  await page.getByRole("dialog").getByRole("button", { name: "Créer" }).click();
  await page.getByRole("article", { name: "S1" }).getByRole("link").click();
  await page.getByRole("button", { name: "Matière", exact: true }).click();
  await page
    .getByPlaceholder("Nom de la matière (ex. Anatomie)")
    .fill("Anatomie");
  await page.getByRole("button", { name: "Créer" }).click();
  await expect(page.getByRole("article", { name: "Anatomie" })).toBeVisible();

  await allerA(page, "/planning");
  await page.getByRole("button", { name: "Nouvel événement" }).click();
  const editeur = page.getByRole("dialog", { name: "Nouvel événement" });
  await editeur
    .getByPlaceholder("Titre (ex. CM Anatomie)")
    .fill("Partiel d'anatomie");
  await expect(editeur.getByRole("combobox", { name: "Type" })).toHaveValue(
    "__exam__",
  );
  await editeur
    .getByLabel("Matière")
    .selectOption({ label: "Anatomie (L2 2026 · S1)" });
  await expect(
    editeur.getByRole("checkbox", {
      name: /Réviser mes cartes avant l'épreuve/,
    }),
  ).toBeChecked();
  await editeur.getByLabel("Date").fill("2027-01-08");
  await editeur.getByLabel("Début").fill("09:00");
  await editeur.getByLabel("Fin").fill("11:00");
  await editeur.getByRole("button", { name: "Enregistrer" }).click();
  await expect(editeur).toBeHidden();

  await expect
    .poll(() =>
      lignes(
        coffre,
        "SELECT title, starts_at, is_exam, color FROM calendar_events",
      ),
    )
    .toEqual([
      {
        title: "Partiel d'anatomie",
        starts_at: "2027-01-08T08:00:00.000Z",
        is_exam: 1,
        color: "#d50000",
      },
    ]);
  const [{ id }] = lignes(coffre, "SELECT id FROM calendar_events") as [
    { id: string },
  ];
  await expect
    .poll(() =>
      lignes(coffre, "SELECT cible_kind, cible_id, due_on FROM deck_deadlines"),
    )
    .toEqual([{ cible_kind: "examen", cible_id: id, due_on: "2027-01-08" }]);
  const compte = page.locator("[data-compte-a-rebours]");
  await expect(compte).toHaveText("Partiel d'anatomie · J-4");
  await expect(compte).toHaveClass(/urgent/);
});

test("pictures of the week and month with overlapping events, light and dark", async ({
  page,
  hote,
}) => {
  test.setTimeout(90_000);
  await ouvrirCoffre(hote);
  await ouvrirLeCalendrier(page, hote);
  await importer(page, "chevauchements.ics");
  await importer(page, "agenda-web.ics");
  await importer(page, "agenda-bureau.ics");
  const blocs = page.locator(".colonne-jour .bloc");
  await expect(blocs.filter({ hasText: "Tutorat" })).toBeVisible();
  // Three overlapping blocks share two columns: the third goes back left.
  const gauche = async (titre: string) =>
    (await blocs.filter({ hasText: titre }).boundingBox())?.x ?? NaN;
  expect(await gauche("CM Histologie")).toBe(await gauche("ED Génétique"));
  expect(await gauche("Tutorat")).toBeGreaterThan(await gauche("ED Génétique"));
  const appel = await blocs.filter({ hasText: "Appel" }).boundingBox();
  expect(appel?.height).toBe(20);

  // The week's title and line, and the view keys (never while typing).
  const barre = page.locator(".barre-calendrier");
  await expect(barre.getByRole("heading")).toHaveText(/^janvier 2027$/i);
  await expect(barre).toContainText("Semaine 1 · du 4 janv. au 10");
  await page.keyboard.press("m");
  await expect(page.getByRole("button", { name: "Mois" })).toHaveAttribute(
    "aria-pressed",
    "true",
  );
  await expect(barre).not.toContainText("Semaine 1");
  await page.keyboard.press("s");
  await expect(page.getByRole("button", { name: "Semaine" })).toHaveAttribute(
    "aria-pressed",
    "true",
  );

  mkdirSync(CAPTURES, { recursive: true });
  for (const theme of ["light", "dark"] as const) {
    await page.emulateMedia({ colorScheme: theme });
    await page.getByRole("button", { name: "Semaine" }).click();
    await page.screenshot({
      path: join(CAPTURES, `calendrier-semaine-${theme}.png`),
    });
    await page.getByRole("button", { name: "Mois" }).click();
    await expect(page.locator(".case-mois").first()).toBeVisible();
    await page.screenshot({
      path: join(CAPTURES, `calendrier-mois-${theme}.png`),
    });
  }
});
