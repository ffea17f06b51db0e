// Deck files between two vaults, each served by its own `orbilane --serve`
// with its own HOME: a deck with an image shared from the first as
// "Rein.orbilane.zip", imported into the second from "Importer un deck"
// (same notes, cards and image; the archive carries content, not
// progress); then a sheet carrying script imported from "Générer des
// flashcards", whose cards show inert. Results are read from each vault's
// SQLite file and folders.
import { mkdirSync, readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import type { Page } from "@playwright/test";
import { expect, lancerHote, test, type HoteLance } from "../hote";
import {
  allerAuxFlashcards,
  lignes,
  ouvrirAutresActions,
  ouvrirCoffre,
  ouvrirLApplication,
  PNG_BASE64,
} from "../coffreDecks";

const CLE = "img:5f0e1c2a-3b4d-4e5f-8a9b-0c1d2e3f4a5b.png";

async function preparerRein(page: Page): Promise<void> {
  await page.evaluate(
    ([cle]) =>
      import("/assets/ecrans-cartes.js" as string).then(
        async (m: {
          api: {
            createDeck: (n: string, c: null) => Promise<{ id: string }>;
            createNote: (d: string, t: string, c: object) => Promise<unknown>;
          };
        }) => {
          const deck = await m.api.createDeck("Rein", null);
          await m.api.createNote(deck.id, "basic", {
            front: `Néphron <img data-mkey="${cle}" style="max-width:100%">`,
            back: "unité fonctionnelle",
            tags: ["rein"],
          });
          await m.api.createNote(deck.id, "cloze", {
            text: "Le {{c1::glomérule}} {{c2::filtre}}",
          });
        },
      ),
    [CLE] as const,
  );
}

test("a deck shared from one vault is imported into another with its image", async ({
  page,
  browser,
}) => {
  // The first vault: a deck with an image file.
  const a = await lancerHote();
  const b = await lancerHote();
  try {
    const coffreA = await ouvrirCoffre(a.hote);
    const coffreB = await ouvrirCoffre(b.hote);
    const png = Buffer.from(PNG_BASE64, "base64");
    await ouvrirLApplication(page, a.hote);
    await preparerRein(page);
    mkdirSync(join(coffreA, "_Images"), { recursive: true });
    writeFileSync(join(coffreA, "_Images", CLE.slice(4)), png);
    await allerAuxFlashcards(page);

    await page.getByRole("button", { name: "Actions sur « Rein »" }).click();
    await page.getByRole("menuitem", { name: /Partager le deck/ }).click();
    const partage = page.getByRole("dialog", { name: "Partage de deck" });
    await expect(
      partage.getByText("Rein.orbilane.zip prêt à envoyer"),
    ).toBeVisible();
    await expect(
      partage.getByText("2 notes · 1 image dans le fichier"),
    ).toBeVisible();
    await expect(
      partage.getByText(join(coffreA, "Decks", "Rein.orbilane.zip")),
    ).toBeVisible();
    await partage.getByRole("button", { name: "Terminé" }).click();
    const archive = readFileSync(join(coffreA, "Decks", "Rein.orbilane.zip"));

    // The second vault, in a browser page of its own.
    const pageB = await (await browser.newContext()).newPage();
    await ouvrirLApplication(pageB, b.hote);
    await allerAuxFlashcards(pageB);
    await ouvrirAutresActions(pageB, "Importer un deck");
    await pageB
      .getByLabel("Fichier de deck à importer")
      .setInputFiles({
        name: "Rein.orbilane.zip",
        mimeType: "application/zip",
        buffer: archive,
      });
    const bilan = pageB.getByRole("dialog", { name: "Import de deck" });
    await expect(bilan.getByText("Rein importé")).toBeVisible();
    await expect(bilan.getByText("2 notes → 3 cartes · 1 média")).toBeVisible();
    await bilan.getByRole("button", { name: "Terminé" }).click();
    await expect(
      pageB.getByRole("button", { name: "Rein", exact: true }),
    ).toBeVisible();

    await expect
      .poll(() => lignes(coffreB, "SELECT count(*) AS n FROM cards")[0]?.n)
      .toBe(3);
    const notes = lignes(
      coffreB,
      "SELECT type, fields FROM notes ORDER BY type",
    );
    expect(notes.map((n) => n.type)).toEqual(["basic", "cloze"]);
    const recto = JSON.parse(String(notes[0]!.fields)) as {
      front: string;
      back: string;
      tags: string[];
    };
    expect(recto).toMatchObject({
      back: "unité fonctionnelle",
      tags: ["rein"],
    });
    expect(JSON.parse(String(notes[1]!.fields))).toEqual({
      text: "Le {{c1::glomérule}} {{c2::filtre}}",
    });
    const cleB = /data-mkey="img:([0-9a-f-]{36}\.png)"/.exec(recto.front)?.[1];
    expect(cleB).toBeDefined();
    expect(readFileSync(join(coffreB, "_Images", cleB!))).toEqual(png);
    expect(lignes(coffreB, "SELECT DISTINCT state FROM cards")).toEqual([
      { state: "new" },
    ]);

    // The image shows in the second vault's deck browser.
    await pageB.getByRole("button", { name: "Rein", exact: true }).click();
    await pageB.getByPlaceholder("Rechercher dans ce deck…").fill("Néphron");
    await expect(pageB.locator("img[data-mkey]").first()).toHaveJSProperty(
      "complete",
      true,
    );
    await expect
      .poll(() =>
        pageB
          .locator("img[data-mkey]")
          .first()
          .evaluate((i: HTMLImageElement) => i.naturalWidth),
      )
      .toBe(1);
  } finally {
    await a.arreter();
    await b.arreter();
  }
});

test("a sheet from the AI instruction dialog imports as cards, and its script stays inert", async ({
  page,
  hote,
}: {
  page: Page;
  hote: HoteLance;
}) => {
  const coffre = await ouvrirCoffre(hote);
  const requetes: string[] = [];
  page.on("request", (r) => requetes.push(r.url()));
  let alerte = false;
  page.on("dialog", (d) => ((alerte = true), void d.dismiss()));
  await ouvrirLApplication(page, hote);
  await allerAuxFlashcards(page);
  await ouvrirAutresActions(page, "Générer des flashcards");
  const consigne = page.getByRole("dialog", {
    name: "Générer des flashcards avec une IA",
  });
  await expect(consigne.getByLabel("Consigne à copier")).toHaveValue(
    /recto<TAB>verso<TAB>texte<TAB>remarque<TAB>tags/,
  );
  const choix = page.waitForEvent("filechooser");
  await consigne.getByRole("button", { name: "Importer le fichier" }).click();
  const feuille = [
    "recto\tverso\ttexte\tremarque\ttags",
    "Rôle du rein ?\t<b>Filtrer</b> le sang <img src=x onerror=alert(1)>\t\t\trein",
    "\t\tLe {{c1::néphron}} <script>alert(2)</script>\tà revoir\trein,filtration",
  ].join("\n");
  await (
    await choix
  ).setFiles({
    name: "Physiologie rénale.tsv",
    mimeType: "text/tab-separated-values",
    buffer: Buffer.from(feuille),
  });
  const bilan = page.getByRole("dialog", { name: "Import de deck" });
  await expect(bilan.getByText("Physiologie rénale importé")).toBeVisible();
  await expect(bilan.getByText("2 notes → 2 cartes")).toBeVisible();
  await expect(
    bilan.getByText("1 image manque dans ce fichier."),
  ).toBeVisible();
  await bilan.getByRole("button", { name: "Terminé" }).click();

  await expect
    .poll(() => lignes(coffre, "SELECT count(*) AS n FROM notes")[0]?.n)
    .toBe(2);
  const champs = lignes(coffre, "SELECT fields FROM notes ORDER BY type").map(
    (n) => String(n.fields),
  );
  expect(champs.join("")).not.toMatch(/onerror|<script/);
  expect(champs[0]).toContain("<b>Filtrer</b>");

  // Shown in the deck browser: bold stays bold, nothing runs, nothing leaves.
  await page
    .getByRole("button", { name: "Physiologie rénale", exact: true })
    .click();
  await page.getByPlaceholder("Rechercher dans ce deck…").fill("Filtrer");
  await expect(page.locator("b", { hasText: "Filtrer" }).first()).toBeVisible();
  expect(alerte).toBe(false);
  const origine = new URL(hote.adresse).origin;
  expect(
    requetes.filter((r) => !r.startsWith(origine) && !r.startsWith("data:")),
  ).toEqual([]);
});
