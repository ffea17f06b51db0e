// A learner in Chromium against the real host: picks decks for a self-test,
// answers with the keyboard, reads the mark, finds it in the history and
// forgets it; then chooses an exam mix. The vault's database is read with
// the sqlite3 shell; the clock is fixed (Paris, the night clocks go forward).
import type { Page } from "@playwright/test";
import { expect, test } from "../hote";
import {
  allerA,
  lignes,
  ouvrirCoffre,
  ouvrirLApplication,
  sqlite,
} from "../coffreDecks";

const dumpDesCartes = (coffre: string) =>
  sqlite(coffre, ".dump cards review_logs");

// A subject with one deck of three cards, a deck of two cards filed nowhere
// and an empty deck, prepared through the page's own data façade.
async function preparer(page: Page): Promise<{ coeur: string; foie: string }> {
  return page.evaluate(`import("/assets/ecrans-cartes.js").then(async (m) => {
    const annee = await m.api.createYear("P1");
    const semestre = await m.api.createSemester(annee.id, "S1");
    const matiere = await m.api.createSubject(semestre.id, "Cardiologie", null);
    const coeur = await m.api.createDeck("Cœur");
    await m.api.updateDeck(coeur.id, { subjectId: matiere.id });
    const foie = await m.api.createDeck("Foie");
    await m.api.createDeck("Vide");
    for (const [deck, recto] of [[coeur, "systole"], [coeur, "diastole"], [coeur, "FC"], [foie, "bile"], [foie, "Glisson"]])
      await m.api.createNote(deck.id, "basic", { front: recto, back: "réponse " + recto });
    return { coeur: coeur.id, foie: foie.id };
  })`);
}

// The application's own moves (pushState), so that an address the shell
// redirects at once is still seen.
async function suivreLesAdresses(page: Page) {
  await page.addInitScript(() => {
    const w = window as unknown as { __adresses: string[] };
    w.__adresses = [];
    const pousser = history.pushState.bind(history);
    history.pushState = (
      etat: unknown,
      titre: string,
      adresse?: string | URL | null,
    ) => {
      w.__adresses.push(String(adresse));
      pousser(etat, titre, adresse);
    };
  });
}

test("a self-test by keyboard, its mark, its history; then an exam mix", async ({
  page,
  hote,
}) => {
  const coffre = await ouvrirCoffre(hote);
  await suivreLesAdresses(page);
  await page.clock.setFixedTime(new Date("2026-03-29T01:30:00.000Z"));
  await ouvrirLApplication(page, hote);
  const { coeur, foie } = await preparer(page);
  await expect
    .poll(() => lignes(coffre, "SELECT count(*) AS n FROM cards")[0]?.n)
    .toBe(5);
  const avant = dumpDesCartes(coffre);

  await allerA(page, "/flashcards/autotest");
  await expect(
    page.getByRole("heading", { name: "S'auto-tester", level: 1 }),
  ).toBeVisible();
  await expect(
    page.getByRole("tab", { name: "Nouvelle séance" }),
  ).toHaveAttribute("aria-selected", "true");
  const cardio = page.getByRole("checkbox", {
    name: "Cardiologie · P1 S1",
    exact: true,
  });
  const sans = page.getByRole("checkbox", {
    name: "Sans matière",
    exact: true,
  });
  await expect(
    page.getByText("Cardiologie · P1 S1", { exact: true }),
  ).toHaveCSS("color", "rgb(63, 81, 181)");
  await expect(page.getByRole("checkbox", { name: "Vide" })).toHaveCount(0);
  const depart = page.getByRole("button", { name: /^Se tester sur/ });
  await expect(depart).toBeDisabled();

  await page.getByRole("checkbox", { name: "Foie", exact: true }).check();
  await expect(sans).toBeChecked();
  await expect(depart).toHaveText("Se tester sur 2 cartes");
  await expect(page.getByText("1 deck · 2 au total")).toBeVisible();
  await page.getByRole("button", { name: "Tout sélectionner" }).click();
  await expect(cardio).toBeChecked();
  await expect(page.getByText("2 decks · 5 au total")).toBeVisible();
  await expect(
    page.getByRole("button", { name: "40", exact: true }),
  ).toHaveAttribute("aria-pressed", "true");
  await page.getByRole("spinbutton", { name: "Nombre de questions" }).fill("1");
  await expect(depart).toHaveText("Se tester sur 1 carte");
  await page.getByRole("button", { name: "20", exact: true }).click();
  await expect(
    page.getByRole("spinbutton", { name: "Nombre de questions" }),
  ).toHaveValue("20");
  await expect(depart).toHaveText("Se tester sur 5 cartes");
  await depart.click();
  await expect(page).toHaveURL(
    `${hote.origine}/flashcards/autotest/seance?decks=${coeur},${foie}&size=20`,
  );

  // Space or Enter shows the answer; only then F and V answer.
  const reponses = ["KeyV", "KeyF", "KeyV", "KeyV", "KeyF"];
  for (const [i, touche] of reponses.entries()) {
    await expect(page.getByText(`${i + 1} / 5`, { exact: true })).toBeVisible();
    await page.keyboard.press("KeyV");
    await expect(
      page.getByRole("button", { name: "Afficher la réponse" }),
    ).toBeVisible();
    await page.keyboard.press(i % 2 ? "Enter" : "Space");
    await expect(page.getByText(/^réponse /)).toBeVisible();
    if (i === 0)
      await page.screenshot({ path: test.info().outputPath("carte.png") });
    if (i === reponses.length - 1)
      await page.clock.setFixedTime(new Date("2026-03-29T01:32:40.000Z"));
    await page.keyboard.press(touche);
  }
  await expect(page.locator(".note-finale")).toHaveText("12 / 20");
  await expect(page.getByText("correct", { exact: true })).toBeVisible();
  await expect(page.getByText("3 justes sur 5 · 60 %")).toBeVisible();
  await expect(
    page.getByText(/^Cet auto-test n'a rien reprogrammé/),
  ).toBeVisible();
  await page.screenshot({ path: test.info().outputPath("fin.png") });
  await expect
    .poll(() => lignes(coffre, "SELECT * FROM autotests"))
    .toEqual([
      expect.objectContaining({
        decks: JSON.stringify([
          { id: coeur, nom: "Cœur" },
          { id: foie, nom: "Foie" },
        ]),
        started_at: "2026-03-29T01:30:00.000Z",
        finished_at: "2026-03-29T01:32:40.000Z",
        total: 5,
        justes: 3,
        duration_ms: 160000,
      }),
    ]);
  expect(dumpDesCartes(coffre)).toBe(avant);

  // A second batch, answered with the mouse; drawn and finished in the same
  // instant, so it has no duration.
  await page.clock.setFixedTime(new Date("2026-03-29T08:05:00.000Z"));
  await page.getByRole("button", { name: "Refaire un tirage" }).click();
  await expect(page.getByText("1 / 5", { exact: true })).toBeVisible();
  await expect(page.getByText("0 juste", { exact: true })).toBeVisible();
  for (let i = 0; i < 5; i++) {
    await page.getByRole("button", { name: "Afficher la réponse" }).click();
    await page.getByRole("button", { name: "Je savais" }).click();
  }
  await expect(page.locator(".note-finale")).toHaveText("20 / 20");
  await expect(page.getByText("excellent", { exact: true })).toBeVisible();
  await expect(page.getByText("5 justes sur 5 · 100 %")).toBeVisible();

  await page.getByRole("link", { name: "Voir l'historique" }).click();
  await expect(page).toHaveURL(/\/flashcards\/autotest\?onglet=historique$/);
  await expect(page.getByRole("tab", { name: "Historique" })).toHaveAttribute(
    "aria-selected",
    "true",
  );
  // Each batch saved exactly once, newest first.
  const seances = page.locator(".seance-passee");
  await expect(seances).toHaveCount(2);
  const [recente, premiere] = [seances.nth(0), seances.nth(1)];
  await expect(recente.locator(".note")).toHaveText("20/20");
  await expect(recente).toContainText("29 mars à 10:05");
  await expect(recente).not.toContainText("min");
  await expect(premiere.locator(".note")).toHaveText("12/20");
  await expect(premiere.locator(".note")).toHaveAttribute("title", "60 %");
  await expect(premiere).toContainText("3 / 5");
  await expect(premiere).toContainText("29 mars à 03:30");
  await expect(premiere).toContainText("3 min");
  await expect(premiere).toContainText("Cœur, Foie");
  await page.screenshot({ path: test.info().outputPath("historique.png") });
  expect(lignes(coffre, "SELECT count(*) AS n FROM autotests")[0]?.n).toBe(2);

  for (const restantes of [1, 0]) {
    await seances
      .first()
      .getByRole("button", { name: "Oublier cette séance" })
      .click();
    await expect(seances).toHaveCount(restantes);
    if (restantes === 1)
      await expect(seances.first().locator(".note")).toHaveText("12/20");
    await expect
      .poll(
        () =>
          lignes(
            coffre,
            "SELECT count(*) AS n FROM autotests WHERE deleted_at IS NULL",
          )[0]?.n,
      )
      .toBe(restantes);
  }
  await expect(page.getByText(/^Aucune séance pour l'instant\./)).toBeVisible();
  expect(dumpDesCartes(coffre)).toBe(avant);

  // The exam mix: the review screen runs it; only its address is checked here.
  await allerA(page, "/flashcards/partiels");
  await expect(
    page.getByRole("heading", { name: "Réviser partiels", level: 1 }),
  ).toBeVisible();
  await expect(
    page.getByRole("button", { name: "300", exact: true }),
  ).toHaveAttribute("aria-pressed", "true");
  await page.getByRole("button", { name: "Tout sélectionner" }).click();
  await expect(
    page.getByRole("button", { name: "Tout désélectionner" }),
  ).toBeVisible();
  await expect(page.getByText("2 decks · 5 au total")).toBeVisible();
  await page.getByRole("checkbox", { name: "Cœur", exact: true }).uncheck();
  await expect(cardio).not.toBeChecked();
  await expect(page.getByText("1 deck · 2 au total")).toBeVisible();
  await cardio.check();
  await page.getByRole("button", { name: "100", exact: true }).click();
  await page.screenshot({ path: test.info().outputPath("partiels.png") });
  await page.getByRole("button", { name: "Mélanger 5 cartes" }).click();
  await expect
    .poll(() =>
      page.evaluate(() =>
        (window as unknown as { __adresses: string[] }).__adresses.at(-1),
      ),
    )
    .toBe(`/flashcards/mix?decks=${coeur},${foie}&size=100`);
});

test("a self-test run of no card, and of an occlusion card", async ({
  page,
  hote,
}) => {
  await ouvrirCoffre(hote);
  await ouvrirLApplication(page, hote);
  await allerA(page, "/flashcards/autotest/seance?decks=inconnu&size=10");
  await expect(
    page.getByText(
      "Aucune carte dans les decks choisis. Les cartes mises de côté ne comptent pas.",
    ),
  ).toBeVisible();

  // Two masks, the second tested; its image is not in the vault, so the
  // masks show over an empty frame.
  const schemas =
    await page.evaluate(`import("/assets/ecrans-cartes.js").then(async (m) => {
    const deck = await m.api.createDeck("Schémas");
    await m.api.createNote(deck.id, "image_occlusion", {
      imageKey: "img:0f8fad5b-d9cb-469f-a165-70867728950e.png",
      mode: "hideAll",
      occlusions: [
        { id: "m1", x: 0.1, y: 0.1, w: 0.2, h: 0.2, answer: "aorte" },
        { id: "m2", x: 0.5, y: 0.5, w: 0.2, h: 0.2, answer: "veine cave" },
      ],
    });
    return deck.id;
  })`);
  await allerA(page, `/flashcards/autotest/seance?decks=${schemas}&size=1`);
  await expect(page.getByText("1 / 1", { exact: true })).toBeVisible();
  const masques = page.locator(".revision-occlusion .masque");
  await expect(masques).toHaveCount(2);
  await expect(
    page.getByText("Image introuvable dans le coffre."),
  ).toBeVisible();
  await expect(masques.filter({ hasText: /aorte|veine cave/ })).toHaveCount(0);
  await page.keyboard.press("Space");
  await expect(masques.filter({ hasText: /./ })).toHaveCount(1);
  const ouvert = (await masques.filter({ hasText: /./ }).textContent()) ?? "";
  expect(["aorte", "veine cave"]).toContain(ouvert);
  await page.keyboard.press("KeyF");
  await expect(page.locator(".note-finale")).toHaveText("0 / 20");
  await expect(page.getByText("à reprendre", { exact: true })).toBeVisible();
});
