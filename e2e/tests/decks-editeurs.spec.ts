// A new learner in Chromium against the real host: a deck filed under a
// subject, one card of each text type, a pasted image, the duplicate
// warning, a cloze edited down by one hole, notes moved, a deck deleted —
// with the vault's database and "_Images" folder read after each step.
import { readdirSync } from "node:fs";
import { join } from "node:path";
import type { Page } from "@playwright/test";
import { expect, test } from "../hote";
import {
  collerUneImage,
  compte,
  fermerLeChoixDUsage,
  lignes,
  monter,
  nouveauDeck,
  ouvrirAutresActions,
  ouvrirCoffre,
  sqlite,
} from "../coffreDecks";

async function ajouter(
  page: Page,
  type: string,
  champs: Record<string, string>,
) {
  await page.getByRole("button", { name: type, exact: true }).click();
  for (const [nom, texte] of Object.entries(champs)) {
    await page.getByRole("textbox", { name: nom, exact: true }).click();
    await page.keyboard.type(texte);
  }
  await page.getByRole("button", { name: "Ajouter", exact: true }).click();
  // The note is in the list and the editor is empty again for the next one
  // (its "Carte ajoutée ✓" lasts 1.2 s: a busy machine can miss it).
  const [premier, texte] = Object.entries(champs)[0]!;
  await expect(
    page.getByRole("textbox", { name: premier, exact: true }),
  ).toHaveText("");
  await expect(page.getByText(texte, { exact: true }).first()).toBeVisible();
}

test("decks, text cards, edit, move and delete, row by row in the vault", async ({
  page,
  hote,
}) => {
  const coffre = await ouvrirCoffre(hote);
  await monter(page, hote);
  await expect(
    page.getByText("Aucun deck. Crée-en un pour commencer."),
  ).toBeVisible();

  // A deck, then filed under the subject from its menu.
  for (const nom of ["Cœur", "Foie"]) {
    await nouveauDeck(page, nom);
  }
  await page.getByRole("button", { name: "Actions sur « Cœur »" }).click();
  await page.getByRole("menuitem", { name: /Changer de matière/ }).click();
  await page.getByRole("button", { name: "Cardiologie" }).click();
  await expect(
    page.getByRole("heading", { name: "Cardiologie" }),
  ).toBeVisible();
  await expect
    .poll(() =>
      lignes(
        coffre,
        "SELECT d.name, s.name AS matiere FROM decks d JOIN subjects s ON s.id = d.subject_id",
      ),
    )
    .toEqual([{ name: "Cœur", matiere: "Cardiologie" }]);
  const [{ id: deckId }] = lignes(
    coffre,
    "SELECT id FROM decks WHERE name = 'Cœur'",
  ) as [{ id: string }];
  const cartes = compte(
    coffre,
    `SELECT count(*) AS n FROM cards c JOIN notes n ON n.id = c.note_id WHERE n.deck_id = '${deckId}'`,
  );

  // One card of each text type.
  await page.getByRole("button", { name: "Cœur", exact: true }).click();
  await page.getByRole("button", { name: "Nouvelle carte" }).click();
  await ajouter(page, "Basique", { Recto: "cœur", Verso: "organe" });
  await expect.poll(cartes).toBe(1);
  await ajouter(page, "+ inversée", { Recto: "systole", Verso: "contraction" });
  await expect.poll(cartes).toBe(3);
  await ajouter(page, "Saisie", { Recto: "FC de repos", Verso: "60-100" });
  await expect.poll(cartes).toBe(4);
  expect(
    lignes(
      coffre,
      "SELECT json_extract(fields, '$.typein') AS t FROM notes WHERE type = 'basic'",
    ),
  ).toContainEqual({
    t: 1,
  });

  // Cloze: a hole from the tool with nothing selected, twice quickly → one empty hole numbered 2.
  await page.getByRole("button", { name: "Cloze", exact: true }).click();
  const texte = page.getByRole("textbox", { name: "Texte", exact: true });
  await texte.click();
  await page.keyboard.press("Control+Shift+KeyC");
  await page.keyboard.press("Control+Shift+KeyC");
  await expect(page.getByTestId("numero-trou")).toHaveText("c2");
  await expect(texte).toHaveText("{{c2::}}");
  await texte.fill("");
  await page.keyboard.type(
    "Le {{c1::vague}} innerve le {{c2::cœur}} et le {{c3::foie}}",
  );
  await page.getByRole("button", { name: "Ajouter", exact: true }).click();
  await expect.poll(cartes).toBe(7);

  // Occlusion on a pasted image, in group mode: masks in groups 1, 1, 2 make two cards.
  await page.getByRole("button", { name: "Occlusion", exact: true }).click();
  await page.getByRole("button", { name: "Groupement" }).click();
  await collerUneImage(page, "schema.png", "page");
  const fond = page.locator(".fond-occlusion img");
  await expect(fond).toBeVisible();
  const cadre = (await fond.boundingBox())!;
  const tracer = async (x: number, y: number) => {
    await page.mouse.move(
      cadre.x + cadre.width * x,
      cadre.y + cadre.height * y,
    );
    await page.mouse.down();
    await page.mouse.move(
      cadre.x + cadre.width * (x + 0.2),
      cadre.y + cadre.height * (y + 0.2),
      { steps: 4 },
    );
    await page.mouse.up();
  };
  await tracer(0.05, 0.05);
  await tracer(0.4, 0.05);
  await page.keyboard.press("KeyG");
  await tracer(0.05, 0.6);
  await expect(page.getByTestId("compteur-occlusion")).toHaveText(
    "3 masques · 2 cartes",
  );
  await page.getByRole("button", { name: "Ajouter 2 cartes" }).click();
  await expect(page.getByText("2 cartes ajoutées ✓")).toBeVisible();
  await expect.poll(cartes).toBe(9);
  const [occlusion] = lignes(
    coffre,
    "SELECT json_extract(fields, '$.imageKey') AS cle, json_extract(fields, '$.mode') AS mode, json_array_length(fields, '$.occlusions') AS n FROM notes WHERE type = 'image_occlusion'",
  ) as [{ cle: string; mode: string; n: number }];
  expect(occlusion).toMatchObject({ mode: "group", n: 3 });
  expect(readdirSync(join(coffre, "_Images"))).toContain(
    occlusion.cle.replace(/^img:/, ""),
  );

  // A pasted image lands in "_Images" and the field keeps its media key.
  await page.getByRole("button", { name: "Basique", exact: true }).click();
  await page.getByRole("textbox", { name: "Recto", exact: true }).click();
  await page.keyboard.type("Schéma ");
  await collerUneImage(page, "coller.png");
  await expect(page.locator(".zone img[data-mkey]")).toHaveCount(1);
  await page.getByRole("button", { name: "Ajouter", exact: true }).click();
  await expect.poll(cartes).toBe(10);
  const [{ recto }] = lignes(
    coffre,
    "SELECT json_extract(fields, '$.front') AS recto FROM notes WHERE fields LIKE '%Schéma%'",
  ) as [{ recto: string }];
  const cle = /data-mkey="img:([^"]+)"/.exec(recto)?.[1];
  expect(cle).toBeTruthy();
  expect(readdirSync(join(coffre, "_Images"))).toContain(cle);

  // The duplicate check: "<b>Cœur</b>&nbsp;" against the existing "cœur".
  await page.getByRole("textbox", { name: "Recto", exact: true }).click();
  await page.keyboard.press("Control+b");
  await page.keyboard.type("Cœur\u00a0");
  await expect(
    page.getByText("⚠ Une carte avec ce recto existe déjà."),
  ).toBeVisible();
  await page.getByRole("button", { name: "Nouvelle carte" }).click();

  // Editing the cloze down to two holes removes the third hole's card.
  await page
    .locator(".liste-notes li", { hasText: "Le vague innerve" })
    .click();
  await page.getByRole("button", { name: "Modifier" }).click();
  const edite = page.getByRole("textbox", { name: "Texte", exact: true });
  await edite.fill("Le {{c1::vague}} innerve le {{c2::cœur}}");
  await page.getByRole("button", { name: "Enregistrer", exact: true }).click();
  await expect.poll(cartes).toBe(9);
  expect(
    lignes(
      coffre,
      "SELECT c.template_index AS i FROM cards c JOIN notes n ON n.id = c.note_id WHERE n.type = 'cloze' ORDER BY 1",
    ),
  ).toEqual([{ i: 0 }, { i: 1 }]);
  // Its deletion asks first, counting the note's cards; "Annuler" keeps it.
  await page
    .locator(".detail-tete")
    .getByRole("button", { name: "Supprimer", exact: true })
    .click();
  const question = page.getByRole("alertdialog", {
    name: "Supprimer cette carte ?",
  });
  await expect(question).toContainText(
    "Cette note et ses 2 cartes seront supprimées définitivement.",
  );
  await question.getByRole("button", { name: "Annuler" }).click();
  await expect(question).toBeHidden();
  await expect(
    page.locator(".liste-notes li", { hasText: "Le vague innerve" }),
  ).toBeVisible();

  // Two notes moved to "Foie" with a Shift-click range.
  const cases = page.locator(".liste-notes li input[type=checkbox]");
  await cases.nth(0).click();
  await cases.nth(1).click({ modifiers: ["Shift"] });
  await expect(page.getByText("2 notes sélectionnées")).toBeVisible();
  await page.getByRole("button", { name: "Déplacer vers…" }).click();
  await page
    .getByRole("dialog", { name: "Déplacer 2 notes" })
    .getByRole("button", { name: "Déplacer" })
    .click();
  await expect
    .poll(
      compte(
        coffre,
        "SELECT count(*) AS n FROM notes n JOIN decks d ON d.id = n.deck_id WHERE d.name = 'Foie'",
      ),
    )
    .toBe(2);
  await page.getByRole("button", { name: "Fermer (Échap)" }).click();
  const tuile = page.locator("[data-deck]", { hasText: "Cœur" });
  await expect(tuile).toContainText(`${cartes()} cartes`);

  // Deleting "Cœur" takes its notes and cards with it.
  const restantes = Number(
    lignes(
      coffre,
      `SELECT count(*) AS n FROM notes WHERE deck_id = '${deckId}'`,
    )[0]?.n,
  );
  expect(restantes).toBe(4);
  await page.getByRole("button", { name: "Actions sur « Cœur »" }).click();
  await page.getByRole("menuitem", { name: "Supprimer le deck" }).click();
  await expect(page.getByText("Supprimer le deck « Cœur » ?")).toBeVisible();
  await page.getByRole("button", { name: "Supprimer définitivement" }).click();
  await expect(
    page.getByRole("button", { name: "Cœur", exact: true }),
  ).toHaveCount(0);
  for (const vivants of [
    `SELECT count(*) AS n FROM decks WHERE id = '${deckId}' AND deleted_at IS NULL`,
    `SELECT count(*) AS n FROM notes WHERE deck_id = '${deckId}' AND deleted_at IS NULL`,
  ])
    await expect.poll(compte(coffre, vivants), vivants).toBe(0);
  await expect.poll(cartes).toBe(0);
});

test("screenshots of the decks screen and the editor, light and dark", async ({
  page,
  hote,
}) => {
  const coffre = await ouvrirCoffre(hote);
  await page.setViewportSize({ width: 1200, height: 800 });
  await monter(page, hote);
  for (const nom of ["Physiologie rénale", "Cœur — valves"]) {
    await nouveauDeck(page, nom);
  }
  await page
    .getByRole("button", { name: "Actions sur « Cœur — valves »" })
    .click();
  await page.getByRole("menuitem", { name: /Changer de matière/ }).click();
  await page.getByRole("button", { name: "Cardiologie" }).click();
  await page
    .getByRole("button", { name: "Actions sur « Cœur — valves »" })
    .click();
  await page.getByRole("menuitem", { name: /Badge du deck/ }).click();
  await page.getByPlaceholder("cardio, neuro, pneumo…").fill("cardio");
  await page.getByRole("button", { name: "Poser" }).click();
  await expect(page.getByTitle(/^Partie\s*: cardio$/)).toBeVisible();
  const dossier = test.info().project.outputDir;
  for (const theme of ["light", "dark"] as const) {
    await page.emulateMedia({ colorScheme: theme });
    await page.screenshot({ path: join(dossier, `decks-${theme}.png`) });
  }
  await page
    .getByRole("button", { name: "Cœur — valves", exact: true })
    .click();
  await page.getByRole("button", { name: "Nouvelle carte" }).click();
  await page.getByRole("button", { name: "Cloze", exact: true }).click();
  await page.getByRole("textbox", { name: "Texte", exact: true }).click();
  await page.keyboard.type(
    "La valve {{c1::mitrale}} sépare OG et VG ; débit $Q = VES \\times FC$",
  );
  await expect(page.getByText("Aperçu")).toBeVisible();
  for (const theme of ["light", "dark"] as const) {
    await page.emulateMedia({ colorScheme: theme });
    await page.screenshot({ path: join(dossier, `editeur-${theme}.png`) });
  }
});

test("study settings: own settings copy the general ones, the chain, the caps", async ({
  page,
  hote,
}) => {
  const coffre = await ouvrirCoffre(hote);
  await monter(page, hote);
  await nouveauDeck(page, "Rein");

  // General settings: 35 new cards a day.
  await ouvrirAutresActions(page, "Réglages d'étude");
  const dialogue = page.getByRole("dialog", { name: "Réglages d'étude" });
  await expect(dialogue).toContainText("— général");
  await dialogue
    .getByRole("spinbutton", { name: "Nouvelles cartes par jour" })
    .fill("35");
  await expect
    .poll(() =>
      lignes(
        coffre,
        "SELECT deck_id, new_per_day FROM study_config WHERE deleted_at IS NULL",
      ),
    )
    .toEqual([{ deck_id: null, new_per_day: 35 }]);
  await dialogue.getByRole("button", { name: "Fermer" }).click();

  // The deck follows them, read only, until it takes its own: a copy of the general row.
  await page.getByRole("button", { name: "Actions sur « Rein »" }).click();
  await page.getByRole("menuitem", { name: /Réglages d'étude/ }).click();
  await expect(dialogue).toContainText("— Rein");
  const nouvelles = dialogue.getByRole("spinbutton", {
    name: "Nouvelles cartes par jour",
  });
  await expect(nouvelles).toHaveValue("35");
  await expect(nouvelles).toBeDisabled();
  await dialogue
    .getByRole("checkbox", { name: /Ce deck a ses propres réglages/ })
    .check();
  await expect(dialogue).toContainText("Il ne suit plus le général.");
  await expect(nouvelles).toBeEnabled();
  await expect
    .poll(() =>
      lignes(
        coffre,
        "SELECT deck_id IS NOT NULL AS deck, new_per_day, reviews_per_day, target_retention FROM study_config WHERE deleted_at IS NULL ORDER BY 1",
      ),
    )
    .toEqual([
      { deck: 0, new_per_day: 35, reviews_per_day: 200, target_retention: 0.9 },
      { deck: 1, new_per_day: 35, reviews_per_day: 200, target_retention: 0.9 },
    ]);

  // The chain at 90 %.
  const chaine = dialogue.getByRole("list", { name: "Chaîne de rappels" });
  for (const texte of [
    "découverte",
    "J+4",
    "J+18",
    "J+62",
    "J+187",
    "+ 11 mois",
    "ensuite",
  ])
    await expect(chaine).toContainText(texte);

  // "sans plafond" removes the cap; clearing it sets 20 back.
  const sansPlafond = dialogue.getByRole("checkbox", {
    name: "Révisions par jour sans plafond",
  });
  const plafondDuDeck = () =>
    lignes(
      coffre,
      "SELECT reviews_per_day FROM study_config WHERE deck_id IS NOT NULL AND deleted_at IS NULL",
    );
  await sansPlafond.check();
  await expect(
    dialogue.getByRole("spinbutton", { name: "Révisions par jour" }),
  ).toBeDisabled();
  await expect.poll(plafondDuDeck).toEqual([{ reviews_per_day: null }]);
  await sansPlafond.uncheck();
  await expect(
    dialogue.getByRole("spinbutton", { name: "Révisions par jour" }),
  ).toHaveValue("20");
  await expect.poll(plafondDuDeck).toEqual([{ reviews_per_day: 20 }]);
  await page.setViewportSize({ width: 1200, height: 1000 });
  await page.screenshot({
    path: join(test.info().project.outputDir, "reglages-light.png"),
  });
});

test("leech dialog: a card's chain and putting it aside", async ({
  page,
  hote,
}) => {
  const coffre = await ouvrirCoffre(hote);
  const maintenant = Date.now();
  const iso = (jours: number) =>
    new Date(maintenant + jours * 86_400_000).toISOString();
  // The store lays out the vault's tables; the rows are then written beside it.
  await page.goto(hote.adresse);
  await fermerLeChoixDUsage(page);
  sqlite(
    coffre,
    `INSERT INTO decks (id, name, position, is_dynamic, created_at, updated_at) VALUES ('d1', 'Néphro', 0, 0, '${iso(-40)}', '${iso(-40)}');
     INSERT INTO notes (id, deck_id, type, fields, ai_generated, created_at, updated_at)
       VALUES ('n1', 'd1', 'basic', '{"front":"Clairance de la créatinine","back":"Cockcroft"}', 0, '${iso(-40)}', '${iso(-40)}');
     INSERT INTO cards (id, note_id, template_index, state, due, stability, difficulty, elapsed_days, scheduled_days, reps, lapses, last_review, is_leech, suspended, created_at, updated_at)
       VALUES ('c1', 'n1', 0, 'relearning', '${iso(2)}', 1, 8, 0, 2, 12, 9, '${iso(-1)}', 1, 0, '${iso(-40)}', '${iso(-1)}');
     INSERT INTO review_logs (id, card_id, rating, state_before, duration_ms, reviewed_at, updated_at) VALUES
       ('l1', 'c1', 3, 'new', 1000, '${iso(-30)}', '${iso(-30)}'),
       ('l2', 'c1', 1, 'review', 1000, '${iso(-10)}', '${iso(-10)}'),
       ('l3', 'c1', 1, 'relearning', 1000, '${iso(-1)}', '${iso(-1)}');`,
  );
  await monter(page, hote, false);
  const compteur = page.getByRole("button", { name: /Cartes difficiles/ });
  await expect(compteur).toContainText("1");
  await compteur.click();
  const dialogue = page.getByRole("dialog", { name: "Cartes difficiles" });
  const ligne = dialogue.locator(".maudite", {
    hasText: "Clairance de la créatinine",
  });
  await expect(ligne).toContainText("Néphro");
  await expect(ligne).toContainText("9 oublis");
  const chaine = ligne.getByRole("list", {
    name: "Les passages de cette carte, dans l'ordre",
  });
  await expect(chaine.locator(".perle")).toHaveCount(4);
  await expect(chaine.locator(".perle.faible")).toHaveCount(2);
  await expect(chaine.locator(".perle.creux")).toHaveAttribute(
    "title",
    "Revient dans 2 j",
  );
  await page.setViewportSize({ width: 1000, height: 700 });
  await page.screenshot({
    path: join(test.info().project.outputDir, "cartes-difficiles-light.png"),
  });

  await ligne.getByRole("button", { name: "De côté" }).click();
  await expect(ligne).toContainText("de côté");
  await expect(chaine.locator(".perle.creux")).toHaveCount(0);
  await expect
    .poll(() => lignes(coffre, "SELECT suspended FROM cards WHERE id = 'c1'"))
    .toEqual([{ suspended: 1 }]);
  await page.keyboard.press("Escape");
  await expect(dialogue).toHaveCount(0);
});

test("ordering by drag within a section, filing by drag onto another", async ({
  page,
  hote,
}) => {
  const coffre = await ouvrirCoffre(hote);
  await monter(page, hote);
  for (const nom of ["Alpha", "Bêta", "Gamma"]) {
    await nouveauDeck(page, nom);
  }
  const tuile = (nom: string) => page.locator("[data-deck]", { hasText: nom });
  const glisser = async (
    depuis: string,
    vers: () => Promise<{ x: number; y: number }>,
  ) => {
    const a = (await tuile(depuis).locator(".grip").boundingBox())!;
    await page.mouse.move(a.x + 4, a.y + 4);
    await page.mouse.down();
    await page.mouse.move(a.x + 8, a.y + 9, { steps: 2 });
    const b = await vers();
    await page.mouse.move(b.x, b.y, { steps: 6 });
    await page.mouse.up();
  };
  const centre = async (nom: string) => {
    const r = (await tuile(nom).boundingBox())!;
    return { x: r.x + r.width / 2, y: r.y + r.height - 6 };
  };

  await glisser("Gamma", () => centre("Alpha"));
  await expect(page.locator("[data-deck] .nom")).toHaveText([
    "Gamma",
    "Alpha",
    "Bêta",
  ]);
  await expect
    .poll(() => lignes(coffre, "SELECT name FROM decks ORDER BY position"))
    .toEqual([{ name: "Gamma" }, { name: "Alpha" }, { name: "Bêta" }]);

  // While dragging, the empty subject shows as a place to drop.
  await glisser("Bêta", async () => {
    const zone = page.getByText("Déposer ici pour ranger dans « Cardiologie »");
    await expect(zone).toBeVisible();
    const r = (await zone.boundingBox())!;
    return { x: r.x + r.width / 2, y: r.y + r.height / 2 };
  });
  await expect(
    page.getByRole("heading", { name: "Cardiologie" }),
  ).toBeVisible();
  await expect
    .poll(() =>
      lignes(
        coffre,
        "SELECT d.name FROM decks d JOIN subjects s ON s.id = d.subject_id WHERE s.name = 'Cardiologie'",
      ),
    )
    .toEqual([{ name: "Bêta" }]);
});
