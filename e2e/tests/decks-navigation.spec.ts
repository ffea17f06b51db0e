// The deck list's side navigation, subject renaming, the "Autres actions"
// menu and the session cards; the rhythm shared by cards and courses in the
// general settings; the editors' style menus, image deletion, redo, Tab,
// and the occlusion editor's zoom and clipboard — against the real host,
// with the vault's database read after each change.
import { join } from "node:path";
import type { Page } from "@playwright/test";
import { expect, test } from "../hote";
import {
  collerUneImage,
  lignes,
  monter,
  nouveauDeck,
  ouvrirAutresActions,
  ouvrirCoffre,
  PNG_BASE64,
  sqlite,
} from "../coffreDecks";

const deposerDansLeMenu = async (
  page: Page,
  deck: string,
  entree: RegExp,
  choix: string,
) => {
  await page.getByRole("button", { name: `Actions sur « ${deck} »` }).click();
  await page.getByRole("menuitem", { name: entree }).click();
  await page.getByRole("button", { name: choix, exact: true }).click();
};

test("side navigation filters, subject renaming, the menu and the session cards", async ({
  page,
  hote,
}) => {
  const coffre = await ouvrirCoffre(hote);
  await page.setViewportSize({ width: 1200, height: 800 });
  await monter(page, hote, true, ["Cardiologie", "Néphrologie"]);
  for (const nom of ["Cœur", "Rein", "Divers"]) await nouveauDeck(page, nom);
  await deposerDansLeMenu(page, "Cœur", /Changer de matière/, "Cardiologie");
  await deposerDansLeMenu(page, "Rein", /Changer de matière/, "Néphrologie");
  // One card in "Cœur": new cards are due at once.
  await page.evaluate(`import("/assets/ecrans-cartes.js").then(async (m) => {
    const { decks } = await m.api.listDecks();
    const coeur = decks.find((d) => d.name === "Cœur");
    await m.api.createNote(coeur.id, "basic", { front: "Valve mitrale", back: "OG → VG" });
  })`);
  await page.reload();
  await expect(
    page.getByRole("heading", { name: "Flashcards", level: 1 }),
  ).toBeVisible();

  const volet = page.getByRole("navigation", { name: "Decks" });
  const titre = page.getByRole("heading", { level: 2 });
  const tuiles = page.locator("[data-deck] .nom");
  await expect(
    volet.getByRole("button", { name: /À réviser aujourd'hui/ }),
  ).toContainText("1");
  await expect(
    volet.getByRole("button", { name: "Avec une date butoir" }),
  ).toHaveCount(0);

  await volet.getByRole("button", { name: /À réviser aujourd'hui/ }).click();
  await expect(titre).toHaveText("À réviser aujourd'hui");
  await expect(tuiles).toHaveText(["Cœur"]);
  // The active entry chosen again gives all decks back.
  await volet.getByRole("button", { name: /À réviser aujourd'hui/ }).click();
  await expect(titre).toHaveText("Mes decks");
  await expect(tuiles).toHaveCount(3);

  await volet.getByRole("button", { name: "Néphrologie" }).click();
  await expect(titre).toHaveText("Néphrologie");
  await expect(tuiles).toHaveText(["Rein"]);
  await expect(page.getByRole("button", { name: "Par matière" })).toHaveCount(
    0,
  );
  await volet.getByRole("button", { name: "Sans matière" }).click();
  await expect(tuiles).toHaveText(["Divers"]);
  await page.getByPlaceholder("Filtrer par nom").fill("zz");
  await expect(page.getByText("Aucun deck ne contient « zz ».")).toBeVisible();
  await page.getByPlaceholder("Filtrer par nom").press("Escape");
  await volet.getByRole("button", { name: "Tous les decks" }).click();

  // Renaming a subject from its section holds everywhere.
  await page
    .getByRole("button", { name: "Cardiologie", exact: true })
    .first()
    .click();
  const saisie = page.getByRole("textbox", {
    name: "Renommer cette matière (partout dans l'application)",
  });
  await saisie.fill("Cardio");
  await saisie.press("Enter");
  await expect(
    page.getByRole("heading", { name: "Cardio", level: 3 }),
  ).toBeVisible();
  await expect(volet.getByRole("button", { name: "Cardio" })).toBeVisible();
  await expect
    .poll(() =>
      lignes(
        coffre,
        "SELECT name FROM subjects WHERE deleted_at IS NULL ORDER BY name",
      ),
    )
    .toEqual([{ name: "Cardio" }, { name: "Néphrologie" }]);

  // A deck deadline brings its entry and filter.
  const [{ id: rein }] = lignes(
    coffre,
    "SELECT id FROM decks WHERE name = 'Rein'",
  ) as [{ id: string }];
  const maintenant = new Date().toISOString();
  sqlite(
    coffre,
    `INSERT INTO deck_deadlines (id, deck_id, due_on, cible_kind, cible_id, created_at, updated_at)
     VALUES ('b1', '${rein}', '2031-06-01', 'deck', '${rein}', '${maintenant}', '${maintenant}')`,
  );
  await page.reload();
  await volet.getByRole("button", { name: "Avec une date butoir" }).click();
  await expect(titre).toHaveText("Avec une date butoir");
  await expect(tuiles).toHaveText(["Rein"]);
  const dossier = test.info().project.outputDir;
  for (const theme of ["light", "dark"] as const) {
    await page.emulateMedia({ colorScheme: theme });
    await page.screenshot({ path: join(dossier, `decks-filtre-${theme}.png`) });
  }
  await page.emulateMedia({ colorScheme: "light" });
  await volet.getByRole("button", { name: "Tous les decks" }).click();

  // The menu closes on Escape; the studio and the sessions are links.
  await page.getByRole("button", { name: "Autres actions" }).click();
  await expect(
    page.getByRole("menu", { name: "Autres actions" }).getByRole("menuitem"),
  ).toHaveText([
    "Nouveau deck",
    "Importer un deck.csv, .zip",
    "Générer des flashcardsavec une IA",
    "Réglages d'étude",
    "Raccourcis clavier",
  ]);
  await page.keyboard.press("Escape");
  await expect(page.getByRole("menu", { name: "Autres actions" })).toHaveCount(
    0,
  );
  await ouvrirAutresActions(page, "Raccourcis clavier");
  const raccourcis = page.getByRole("dialog", { name: "Raccourcis clavier" });
  await expect(raccourcis).toContainText("Clique une combinaison");
  await page.keyboard.press("Escape");
  await expect(raccourcis).toHaveCount(0);
  // Until the studio exists, "Créer des cartes" opens the first deck's
  // editors in the deck browser, in place of a link that led nowhere.
  await expect(
    page.getByRole("link", { name: "Créer des cartes" }),
  ).toHaveCount(0);
  await page.getByRole("button", { name: "Créer des cartes" }).click();
  const navigateur = page.locator(".navigateur");
  await expect(
    navigateur.getByRole("button", { name: "Ajouter" }),
  ).toBeVisible();
  await expect(navigateur.locator("header h2")).toHaveText(
    (await tuiles.first().textContent()) ?? "",
  );
  await navigateur.getByRole("button", { name: "Fermer (Échap)" }).click();
  await expect(navigateur).toHaveCount(0);
  await page.getByRole("link", { name: /S'auto-tester/ }).click();
  await expect(page).toHaveURL(/\/flashcards\/autotest$/);
  await page.goBack();
  await page.getByRole("link", { name: /Réviser en vue des partiels/ }).click();
  await expect(page).toHaveURL(/\/flashcards\/partiels$/);
});

test("the shared rhythm: a J sequence for both, the slider asking before moving the courses", async ({
  page,
  hote,
}) => {
  const coffre = await ouvrirCoffre(hote);
  await page.setViewportSize({ width: 1200, height: 1000 });
  await monter(page, hote);
  await ouvrirAutresActions(page, "Réglages d'étude");
  const dialogue = page.getByRole("dialog", { name: "Réglages d'étude" });
  const rythme = dialogue.getByRole("radiogroup", {
    name: "Rythme commun aux cartes et aux cours",
  });
  // Out of step at first: the cards' 90 % reads as "Espacée", the courses follow the classic sequence.
  await expect(rythme.getByRole("radio", { checked: true })).toContainText(
    "Espacée",
  );
  await expect(dialogue).toContainText(
    "Tes cours en méthode des J suivent encore J0 J1 J3 J7 J15 J30",
  );
  const dossier = test.info().project.outputDir;
  for (const theme of ["light", "dark"] as const) {
    await page.emulateMedia({ colorScheme: theme });
    await dialogue.screenshot({
      path: join(dossier, `reglages-rythme-${theme}.png`),
    });
  }
  await page.emulateMedia({ colorScheme: "light" });

  await rythme.getByRole("radio", { name: /Classique/ }).click();
  const confirmation = page.getByRole("alertdialog", {
    name: "Changer le rythme de tes cartes et de tes cours ?",
  });
  await expect(confirmation).toContainText(
    "Tes flashcards passent de 90 % à 97 % d'exigence",
  );
  await confirmation.getByRole("button", { name: "Changer pour tous" }).click();
  await expect
    .poll(() =>
      lignes(
        coffre,
        `SELECT (SELECT target_retention FROM study_config WHERE deck_id IS NULL AND deleted_at IS NULL) AS r,
                (SELECT sequence FROM j_reglages WHERE id = 'defaut') AS s`,
      ),
    )
    .toEqual([{ r: 0.97, s: "[0,1,3,7,15,30]" }]);
  await expect(dialogue).not.toContainText("suivent encore");
  const curseur = dialogue.getByRole("slider", {
    name: "Exigence de mémorisation",
  });
  await expect(curseur).toHaveValue("97");

  // Moving the slider saves at once; released, it asks about the courses; cancelling puts it back.
  await curseur.focus();
  await page.keyboard.press("ArrowLeft");
  const aussi = page.getByRole("alertdialog", {
    name: "Changer aussi le rythme de tes cours ?",
  });
  await expect(aussi).toContainText(
    "Tes flashcards passent de 97 % à 96 % d'exigence",
  );
  await aussi.getByRole("button", { name: "Annuler" }).click();
  await expect(curseur).toHaveValue("97");
  await expect
    .poll(() =>
      lignes(
        coffre,
        "SELECT target_retention AS r FROM study_config WHERE deck_id IS NULL",
      ),
    )
    .toEqual([{ r: 0.97 }]);
  await curseur.focus();
  await page.keyboard.press("ArrowLeft");
  await aussi.getByRole("button", { name: "Changer pour tous" }).click();
  await expect
    .poll(() =>
      lignes(
        coffre,
        `SELECT (SELECT target_retention FROM study_config WHERE deck_id IS NULL) AS r,
                (SELECT sequence FROM j_reglages WHERE id = 'defaut') AS s`,
      ),
    )
    .toEqual([{ r: 0.96, s: expect.stringMatching(/^\[0,/) }]);
  await expect(rythme.getByRole("radio", { checked: true })).toContainText(
    "Personnalisée",
  );
  // Escape closes the dialog and leaves the learner on the deck list.
  await dialogue.getByRole("heading", { name: /Réglages d'étude/ }).click();
  await page.keyboard.press("Escape");
  await expect(dialogue).toHaveCount(0);
  await page.getByRole("button", { name: "Autres actions" }).click();
  await expect(
    page.getByRole("menu", { name: "Autres actions" }),
  ).toBeVisible();
  await expect(page).toHaveURL(/\/flashcards$/);
});

test("text editor: style menus, an image deleted with Backspace, redo and Tab", async ({
  page,
  hote,
}) => {
  const coffre = await ouvrirCoffre(hote);
  await monter(page, hote);
  await nouveauDeck(page, "Cœur");
  await page.getByRole("button", { name: "Cœur", exact: true }).click();
  await page.getByRole("button", { name: "Nouvelle carte" }).click();
  await page.getByRole("button", { name: "Basique", exact: true }).click();
  const recto = page.getByRole("textbox", { name: "Recto", exact: true });
  await recto.click();
  await page.keyboard.type("Valve mitrale");

  const choisirTout = () => page.keyboard.press("Control+KeyA");
  const menu = async (outil: string, entree: string) => {
    await page
      .getByRole("button", { name: outil, exact: true })
      .dispatchEvent("mousedown");
    await page
      .getByRole("menu", { name: outil })
      .getByRole("menuitem", { name: entree, exact: true })
      .dispatchEvent("mousedown");
  };
  await choisirTout();
  await menu("Surligner", "Jaune");
  await expect(recto.locator("[style*='background-color']")).toHaveCount(1);
  await choisirTout();
  await menu("Surligner", "Retirer le surlignage");
  await expect(recto.locator("[style*='background-color']")).toHaveCount(0);
  await choisirTout();
  await menu("Écriture (police et taille)", "Georgia");
  await menu("Écriture (police et taille)", "Grand");
  await expect(recto.locator("[style*='font-family']")).toHaveCount(1);
  await choisirTout();
  await menu("Écriture (police et taille)", "Écriture par défaut");
  await expect(
    recto.locator("[style*='font-family'], [style*='font-size']"),
  ).toHaveCount(0);
  await choisirTout();
  await menu("Couleur du texte", "Rouge");
  await page
    .getByRole("button", { name: "Couleur du texte", exact: true })
    .dispatchEvent("mousedown");
  await expect(
    page.getByRole("menu", { name: "Couleur du texte" }),
  ).toContainText("Récentes");
  await page
    .getByRole("button", { name: "Couleur du texte", exact: true })
    .dispatchEvent("mousedown");
  await expect
    .poll(() =>
      page.evaluate(() =>
        JSON.parse(localStorage.getItem("vantrel.studioCouleurs") ?? "[]"),
      ),
    )
    .toEqual(["#dc2626"]);

  // Redo brings back what undo took.
  await page.keyboard.press("End");
  await page.keyboard.type(" G");
  await page.keyboard.press("Control+KeyZ");
  await expect(recto).not.toContainText("mitrale G");
  await page.keyboard.press("Control+KeyY");
  await expect(recto).toContainText("mitrale G");

  // Tab walks the fields, then the add button.
  await page.keyboard.press("Tab");
  const verso = page.getByRole("textbox", { name: "Verso", exact: true });
  await expect(verso).toBeFocused();
  await collerUneImage(page, "schema.png");
  const image = verso.locator("img[data-mkey]");
  await expect(image).toHaveCount(1);
  await image.click();
  await expect(
    page.getByRole("button", { name: "Supprimer l'image" }),
  ).toBeVisible();
  await page.keyboard.press("Backspace");
  await expect(image).toHaveCount(0);
  await expect(
    page.getByRole("button", { name: "Supprimer l'image" }),
  ).toHaveCount(0);
  await verso.click();
  await page.keyboard.type("OG → VG");
  await page.keyboard.press("Tab");
  await expect(
    page.getByRole("textbox", { name: "Extra (verso)", exact: true }),
  ).toBeFocused();
  await page.keyboard.press("Tab");
  await expect(
    page.getByRole("button", { name: "Ajouter", exact: true }),
  ).toBeFocused();
  await page.keyboard.press("Enter");
  await expect
    .poll(() =>
      lignes(
        coffre,
        "SELECT json_extract(fields, '$.front') AS recto, json_extract(fields, '$.back') AS verso FROM notes",
      ),
    )
    .toEqual([
      {
        recto: expect.stringMatching(
          /color: rgb\(220, 38, 38\).*Valve mitrale G/,
        ),
        verso: "OG → VG",
      },
    ]);
});

test("occlusion editor: the clipboard button, the zoom and another image over a mask", async ({
  page,
  hote,
  context,
}) => {
  await ouvrirCoffre(hote);
  await monter(page, hote);
  await nouveauDeck(page, "Anatomie");
  await page.getByRole("button", { name: "Anatomie", exact: true }).click();
  await page.getByRole("button", { name: "Nouvelle carte" }).click();
  await page.getByRole("button", { name: "Occlusion", exact: true }).click();

  // Refused, the clipboard sends the learner to the keyboard.
  await page.getByRole("button", { name: "Coller une image (Ctrl+V)" }).click();
  await expect(
    page.getByText("Le presse-papier ne se laisse pas lire : fais Ctrl+V ici."),
  ).toBeVisible();

  await context.grantPermissions(["clipboard-read", "clipboard-write"]);
  await page.evaluate(async (png) => {
    const octets = Uint8Array.from(atob(png), (c) => c.charCodeAt(0));
    await navigator.clipboard.write([
      new ClipboardItem({
        "image/png": new Blob([octets], { type: "image/png" }),
      }),
    ]);
  }, PNG_BASE64);
  await page.getByRole("button", { name: "Coller une image (Ctrl+V)" }).click();
  const fond = page.locator(".fond-occlusion img");
  await expect(fond).toBeVisible();
  await expect(
    page.getByText("Le presse-papier ne se laisse pas lire"),
  ).toHaveCount(0);

  const largeur = async () =>
    (await page.locator(".fond-occlusion").boundingBox())!.width;
  const avant = await largeur();
  await page.getByRole("button", { name: "Zoomer", exact: true }).click();
  await expect(page.getByRole("button", { name: "125 %" })).toBeVisible();
  expect(await largeur()).toBeCloseTo(avant * 1.25, 0);
  await page.locator(".cadre-image").hover();
  await page.keyboard.down("Control");
  await page.mouse.wheel(0, -100);
  await page.keyboard.up("Control");
  await expect(page.getByRole("button", { name: "140 %" })).toBeVisible();
  await page.getByTitle("Ajuster à l'écran").click();
  await expect(page.getByRole("button", { name: "100 %" })).toBeVisible();
  expect(await largeur()).toBeCloseTo(avant, 0);
  const dossier = test.info().project.outputDir;
  for (const theme of ["light", "dark"] as const) {
    await page.emulateMedia({ colorScheme: theme });
    await page.screenshot({ path: join(dossier, `occlusion-${theme}.png`) });
  }

  // Another image chosen over a traced mask asks first; "Annuler" keeps the
  // mask, "Remplacer" drops it with the old image.
  const cadre = (await fond.boundingBox())!;
  await page.mouse.move(
    cadre.x + cadre.width * 0.1,
    cadre.y + cadre.height * 0.1,
  );
  await page.mouse.down();
  await page.mouse.move(
    cadre.x + cadre.width * 0.4,
    cadre.y + cadre.height * 0.4,
    { steps: 4 },
  );
  await page.mouse.up();
  const masques = page.locator(".fond-occlusion .masque");
  await expect(masques).toHaveCount(1);
  const autreImage = {
    name: "autre.png",
    mimeType: "image/png",
    buffer: Buffer.from(PNG_BASE64, "base64"),
  };
  const champ = page
    .getByTitle("Choisir une autre image (ou colle-en une)")
    .locator("input[type=file]");
  const question = page.getByRole("alertdialog", {
    name: "Remplacer l'image de fond ?",
  });
  await champ.setInputFiles(autreImage);
  await expect(question).toContainText(
    "Les 1 masque déjà tracé seront perdu : ils visent l'image actuelle.",
  );
  await question.getByRole("button", { name: "Annuler" }).click();
  await expect(question).toBeHidden();
  await expect(masques).toHaveCount(1);
  await champ.setInputFiles(autreImage);
  await question.getByRole("button", { name: "Remplacer" }).click();
  await expect(question).toBeHidden();
  await expect(masques).toHaveCount(0);
  await expect(fond).toBeVisible();
});

test("the editors and the settings in English", async ({ page, hote }) => {
  await ouvrirCoffre(hote);
  await page.addInitScript(() => localStorage.setItem("orbilane.langue", "en"));
  await page.goto(hote.adresse);
  await page.getByRole("dialog").getByRole("button").last().click();
  await page
    .getByRole("navigation", { name: "Navigation" })
    .getByRole("link", { name: "Flashcards" })
    .click();
  await page.getByRole("button", { name: "More actions" }).click();
  await page.getByRole("menuitem", { name: "Study settings" }).click();
  const dialogue = page.getByRole("dialog", { name: "Study settings" });
  for (const texte of [
    "The session",
    "Memory target",
    "Rhythm shared by cards and courses",
    "Postpone everything",
  ])
    await expect(dialogue).toContainText(texte);
  await dialogue.getByRole("button", { name: "Close" }).click();
  await page.getByRole("button", { name: "More actions" }).click();
  await page.getByRole("menuitem", { name: "New deck" }).click();
  await page.getByPlaceholder("Deck name (e.g. Anatomy — Liver)").fill("Heart");
  await page.getByRole("button", { name: "Create", exact: true }).click();
  await page.getByRole("button", { name: "Heart", exact: true }).click();
  await page.getByRole("button", { name: "New card" }).click();
  await expect(
    page.getByRole("textbox", { name: "Text", exact: true }),
  ).toBeVisible();
  for (const outil of [
    "Highlight",
    "Text colour",
    "Writing (font and size)",
    "Bold (Ctrl+B)",
  ])
    await expect(page.getByRole("button", { name: outil })).toBeVisible();
  await page.getByRole("button", { name: "Occlusion", exact: true }).click();
  await expect(page.getByText("Capture an area of the handout")).toBeVisible();
});
