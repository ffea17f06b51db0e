// A new student's first hour, in Chromium against the real host: the decks
// screen's styles, once in the page, leave the review's occlusion masks
// opaque (computed style, and a pixel under a mask), the deck browser's
// preview puts its masks on the image, and the decks screen's due figures
// are what the sessions then serve. The clock is fixed.
import { inflateSync } from "node:zlib";
import type { Locator, Page } from "@playwright/test";
import { expect, test } from "../hote";
import {
  allerA,
  compte,
  monter,
  nouveauDeck,
  ouvrirCoffre,
  ouvrirLApplication,
} from "../coffreDecks";

const T0 = Date.parse("2026-03-10T09:00:00.000Z"); // 10:00 in Paris

// Mask 1 hides a black word on a green picture of 600 × 400 pixels.
const MASQUES = [
  { id: "m1", x: 0.1, y: 0.1, w: 0.3, h: 0.2, answer: "aorte" },
  { id: "m2", x: 0.5, y: 0.6, w: 0.3, h: 0.2, answer: "veine cave" },
];

// A deck of one occlusion note on a green picture, with the "answers"
// drawn in black where the masks go.
async function deckAOcclusion(
  page: Page,
  { largeur = 600, hauteur = 400, masques = MASQUES, extra = "" } = {},
): Promise<string> {
  return (await page.evaluate(
    ({ largeur, hauteur, masques, extra }) =>
      Promise.all([
        import("/assets/rendu-carte.js" as string),
        import("/assets/ecrans-cartes.js" as string),
      ]).then(async ([rendu, ecrans]) => {
        const toile = document.createElement("canvas");
        toile.width = largeur;
        toile.height = hauteur;
        const dessin = toile.getContext("2d")!;
        dessin.fillStyle = "#00c000";
        dessin.fillRect(0, 0, largeur, hauteur);
        dessin.fillStyle = "#000000";
        for (const m of masques)
          dessin.fillRect(
            m.x * largeur,
            m.y * hauteur,
            m.w * largeur,
            m.h * hauteur,
          );
        const image = await new Promise<Blob>((ok) =>
          toile.toBlob((b) => ok(b!), "image/png"),
        );
        const cle = await rendu.enregistrerImage(image, "image/png");
        const deck = await ecrans.api.createDeck("Schémas");
        await ecrans.api.createNote(deck.id, "image_occlusion", {
          imageKey: cle,
          mode: "hideAll",
          occlusions: masques,
          ...(extra ? { extra } : {}),
        });
        return deck.id as string;
      }),
    { largeur, hauteur, masques, extra },
  )) as string;
}

// The colour the page shows at one point: a 1 × 1 screenshot, whose single
// scan line reads the same whatever PNG filter it carries.
async function pixel(page: Page, x: number, y: number): Promise<number[]> {
  const png = await page.screenshot({ clip: { x, y, width: 1, height: 1 } });
  const morceaux: Buffer[] = [];
  let largeurCouleur = 3;
  for (let i = 8; i < png.length;) {
    const longueur = png.readUInt32BE(i);
    const genre = png.toString("ascii", i + 4, i + 8);
    const donnees = png.subarray(i + 8, i + 8 + longueur);
    if (genre === "IHDR") largeurCouleur = donnees[9] === 6 ? 4 : 3;
    if (genre === "IDAT") morceaux.push(donnees);
    i += 12 + longueur;
  }
  const ligne = inflateSync(Buffer.concat(morceaux));
  return [...ligne.subarray(1, 1 + largeurCouleur)].slice(0, 3);
}

// The decks screen, drawn afresh (the first launch already shows it, before
// the test's decks were written).
async function auxDecks(page: Page) {
  await allerA(page, "/flashcards/partiels");
  await expect(
    page.getByRole("heading", { name: "Réviser partiels" }),
  ).toBeVisible();
  await allerA(page, "/flashcards");
  await expect(
    page.getByRole("heading", { name: "Flashcards", level: 1 }),
  ).toBeVisible();
}

const centre = async (element: Locator) => {
  const boite = (await element.boundingBox())!;
  return {
    x: Math.floor(boite.x + boite.width / 2),
    y: Math.floor(boite.y + boite.height / 2),
  };
};

test("after the decks screen, review masks stay opaque and the preview's masks sit on the image", async ({
  page,
  hote,
}, essai) => {
  await page.setViewportSize({ width: 1280, height: 800 });
  await ouvrirCoffre(hote);
  await page.clock.setFixedTime(T0);
  await ouvrirLApplication(page, hote);
  const deckId = await deckAOcclusion(page);

  // The decks screen, and its deck browser's preview of the note.
  await auxDecks(page);
  await page.getByRole("button", { name: "Schémas", exact: true }).click();
  const apercu = page.locator(".apercu-occlusion");
  const image = apercu.locator("img");
  await expect(image).toBeVisible();
  await expect
    .poll(() => image.evaluate((i: HTMLImageElement) => i.naturalWidth))
    .toBe(600);
  const boiteImage = (await image.boundingBox())!;
  const boiteApercu = (await apercu.boundingBox())!;
  expect([boiteApercu.width, boiteApercu.height]).toEqual([
    boiteImage.width,
    boiteImage.height,
  ]);
  const premier = (await apercu.locator(".masque").first().boundingBox())!;
  expect(premier.x - boiteImage.x).toBeCloseTo(0.1 * boiteImage.width, 0);
  expect(premier.width).toBeCloseTo(0.3 * boiteImage.width, 0);
  await page.getByRole("button", { name: "Fermer (Échap)" }).click();
  await expect(page.locator("#decks-feuille")).toBeAttached();

  // The review, with the decks screen's sheet still in the page.
  await allerA(page, `/flashcards/${deckId}/review`);
  const vue = page.locator(".revision-occlusion");
  await expect(vue.locator("img")).toBeVisible();
  const masques = vue.locator(".masque");
  await expect(masques).toHaveCount(2);
  await expect(masques.nth(0)).toHaveClass(/teste/);
  for (const masque of await masques.all())
    expect(
      await masque.evaluate((m) => {
        const style = getComputedStyle(m);
        return [style.opacity, style.backgroundColor];
      }),
    ).toEqual(["1", expect.stringMatching(/^rgb\(\d+, \d+, \d+\)$/)]);
  // Under the tested mask: its own red, not the black answer through it.
  const { x, y } = await centre(masques.nth(0));
  const [r, g, b] = await pixel(page, x, y);
  expect([
    Math.abs(r - 0xef) <= 2,
    Math.abs(g - 0x44) <= 2,
    Math.abs(b - 0x44) <= 2,
  ]).toEqual([true, true, true]);
  // And an untested one: its amber.
  const autre = await centre(masques.nth(1));
  const [r2, g2, b2] = await pixel(page, autre.x, autre.y);
  expect([
    Math.abs(r2 - 0xf5) <= 2,
    Math.abs(g2 - 0x9e) <= 2,
    Math.abs(b2 - 0x0b) <= 2,
  ]).toEqual([true, true, true]);

  await page.screenshot({
    path: essai.outputPath("revision-occlusion-clair.png"),
  });
  await page.emulateMedia({ colorScheme: "dark" });
  await expect(page.locator("html")).toHaveAttribute("data-theme", "dark");
  await page.screenshot({
    path: essai.outputPath("revision-occlusion-sombre.png"),
  });
});

test("the decks screen's due figures are what the sessions serve", async ({
  page,
  hote,
}) => {
  await ouvrirCoffre(hote);
  await page.clock.setFixedTime(T0);
  await ouvrirLApplication(page, hote);
  // A cloze note of three holes and a basic note: four new cards, all due.
  const deckId =
    (await page.evaluate(`import("/assets/ecrans-cartes.js").then(async (m) => {
    const deck = await m.api.createDeck("Anatomie");
    await m.api.createNote(deck.id, "cloze", { text: "{{c1::foie}}, {{c2::rate}} et {{c3::rein}}" });
    await m.api.createNote(deck.id, "basic", { front: "Cœur", back: "pompe" });
    return deck.id;
  })`)) as string;

  const tuile = page.getByLabel("Anatomie", { exact: true });
  const dues = tuile.locator(".chiffres > span").first().locator("strong");
  const compteur = page.getByTitle("Réviser les cartes dues de tous les decks");
  const position = page.locator(".revision-barre .position");
  const fin = page.locator(".revision-fin");

  // One card per note and per day: two served, two kept for tomorrow.
  await auxDecks(page);
  await expect(dues).toHaveText("2");
  await expect(tuile.getByText("+ 2 demain")).toBeVisible();
  await expect(compteur.locator("strong")).toHaveText("2");
  await expect(compteur).toContainText("+ 2 gardées pour demain");
  await tuile.getByRole("link", { name: "Réviser" }).click();
  await expect(position).toHaveText("1 / 2");
  for (let i = 0; i < 2; i++) {
    await page.keyboard.press("Space");
    await expect(page.locator(".revision-notes")).toBeVisible();
    await page.keyboard.press("Space");
  }
  await expect(fin).toContainText("2 cartes révisées dans cette session.");

  // Both notes were studied today: nothing more to serve, the cloze's two
  // other holes wait for tomorrow, and the session says the same.
  await auxDecks(page);
  await expect(dues).toHaveText("0");
  await expect(tuile.getByText("+ 2 demain")).toBeVisible();
  await expect(compteur.locator("strong")).toHaveText("0");
  const revoir = tuile.getByRole("link", { name: "Revoir" });
  await expect(revoir).toHaveAttribute(
    "title",
    /^Rien à réviser aujourd'hui dans ce deck/,
  );
  await revoir.click();
  await expect(fin.getByRole("heading", { name: "Terminé" })).toBeVisible();
  await expect(fin).not.toContainText("révisée");
  await expect(fin).toContainText(
    "2 cartes de notions déjà vues aujourd'hui sont gardées pour demain",
  );
  expect(page.url()).toContain(`/flashcards/${deckId}/review`);
});

test("an occlusion card's answer keeps its rating buttons above the fold of a 1280 × 800 window", async ({
  page,
  hote,
}, essai) => {
  await page.setViewportSize({ width: 1280, height: 800 });
  await ouvrirCoffre(hote);
  await page.clock.setFixedTime(T0);
  await ouvrirLApplication(page, hote);
  // A tall picture and an explanation under it: the most the card shows.
  const deckId = await deckAOcclusion(page, {
    hauteur: 1000,
    masques: MASQUES.slice(0, 1),
    extra:
      "Une explication de quelques lignes sous l'image, comme en écrivent les étudiants.",
  });
  await allerA(page, `/flashcards/${deckId}/review`);
  await expect(page.locator(".revision-occlusion img")).toBeVisible();
  await page.keyboard.press("Space");
  for (const theme of ["light", "dark"] as const) {
    await page.emulateMedia({ colorScheme: theme });
    for (const nom of ["Encore", "Difficile", "Bien", "Facile"]) {
      const bouton = page.getByRole("button", { name: new RegExp(nom) }).last();
      await expect(bouton).toBeVisible();
      const boite = (await bouton.boundingBox())!;
      expect(boite.y + boite.height).toBeLessThanOrEqual(800);
    }
    await page.screenshot({
      path: essai.outputPath(`revision-occlusion-reponse-${theme}.png`),
    });
  }
});

// A picture as the file chooser gives it: a green PNG of the given size.
async function imagePng(page: Page, largeur: number, hauteur: number) {
  const base64 = await page.evaluate(
    async ({ largeur, hauteur }) => {
      const toile = document.createElement("canvas");
      toile.width = largeur;
      toile.height = hauteur;
      const dessin = toile.getContext("2d")!;
      dessin.fillStyle = "#00c000";
      dessin.fillRect(0, 0, largeur, hauteur);
      const image = await new Promise<Blob>((ok) =>
        toile.toBlob((b) => ok(b!), "image/png"),
      );
      let texte = "";
      for (const octet of new Uint8Array(await image.arrayBuffer()))
        texte += String.fromCharCode(octet);
      return btoa(texte);
    },
    { largeur, hauteur },
  );
  return Buffer.from(base64, "base64");
}

async function dansLeNavigateur(page: Page, bouton: Locator) {
  const cadre = (await page.locator(".navigateur").boundingBox())!;
  const boite = (await bouton.boundingBox())!;
  expect(boite.y).toBeGreaterThanOrEqual(cadre.y);
  expect(boite.y + boite.height).toBeLessThanOrEqual(cadre.y + cadre.height);
}

test("the editors' add button is never cut by the deck browser, and no empty band sits above the screens", async ({
  page,
  hote,
}, essai) => {
  const coffre = await ouvrirCoffre(hote);
  await monter(page, hote);
  // The title bar holds nothing yet: it takes no room; a screen's part
  // brings it back.
  const barre = page.locator(".barre-titre");
  await expect(barre).toBeHidden();
  await page.evaluate(() => {
    const part = document.createElement("span");
    part.id = "part-de-l-ecran";
    part.textContent = "Titre";
    document.querySelector(".barre-titre .emplacement-ecran")!.append(part);
  });
  await expect(barre).toBeVisible();
  await page.evaluate(() =>
    document.getElementById("part-de-l-ecran")!.remove(),
  );
  await expect(barre).toBeHidden();

  await nouveauDeck(page, "Cœur");
  await page.getByRole("button", { name: "Cœur", exact: true }).click();
  await page.getByRole("button", { name: "Nouvelle carte" }).click();
  const grande = await imagePng(page, 600, 1800);
  for (const [largeur, hauteur] of [
    [1280, 800],
    [800, 600],
  ] as const) {
    await page.setViewportSize({ width: largeur, height: hauteur });
    await page.locator(".navigateur").evaluate((n) => n.scrollTo(0, 0));
    // A basic note with four context fields is taller than the browser.
    await page.getByRole("button", { name: "Basique", exact: true }).click();
    for (let i = 0; i < 4; i++)
      await page.getByRole("button", { name: "Champ de contexte" }).click();
    await dansLeNavigateur(
      page,
      page.getByRole("button", { name: "Ajouter", exact: true }),
    );
    for (let i = 0; i < 4; i++)
      await page.getByTitle("Retirer ce champ").first().click();

    // An occlusion on a picture three times as tall as it is wide.
    await page.getByRole("button", { name: "Occlusion", exact: true }).click();
    await page
      .locator(".editeur-occlusion input[type=file]")
      .first()
      .setInputFiles({
        name: "coupe.png",
        mimeType: "image/png",
        buffer: grande,
      });
    const fond = page.locator(".fond-occlusion img");
    await expect(fond).toBeVisible();
    const cadre = (await fond.boundingBox())!;
    await page.mouse.move(cadre.x + 10, cadre.y + 10);
    await page.mouse.down();
    await page.mouse.move(cadre.x + 60, cadre.y + 60, { steps: 4 });
    await page.mouse.up();
    const ajout = page.getByRole("button", { name: "Ajouter 1 carte" });
    await dansLeNavigateur(page, ajout);
    await ajout.click();
    await expect
      .poll(
        compte(
          coffre,
          "SELECT count(*) AS n FROM notes WHERE type = 'image_occlusion'",
        ),
      )
      .toBe(largeur === 1280 ? 1 : 2);
    await page.screenshot({
      path: essai.outputPath(`editeur-occlusion-${largeur}x${hauteur}.png`),
    });
  }
});
