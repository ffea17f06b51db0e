// A deadline set on a deck from its menu in Chromium against the real host:
// the report, the tile's tag, the rows of `deck_deadlines` and the cards'
// due times in the vault's database; then the deadline removed from the
// tile's calendar button. The page's clock is fixed on Thursday 26 March
// 2026, 10:00 in Paris; the deadline is the Sunday clocks go forward.
import { expect, test } from "../hote";
import {
  allerAuxFlashcards,
  lignes,
  ouvrirCoffre,
  ouvrirLApplication,
  sqlite,
} from "../coffreDecks";

test("a deck's deadline set from its menu, shown on its tile, and removed", async ({
  page,
  hote,
}) => {
  await page.clock.setFixedTime(new Date("2026-03-26T09:00:00.000Z"));
  const coffre = await ouvrirCoffre(hote);
  await ouvrirLApplication(page, hote);
  await allerAuxFlashcards(page);

  // A deck of four cards, made through the page's data façade…
  await page.evaluate(`import("/assets/ecrans-cartes.js").then(async (m) => {
    const deck = await m.api.createDeck("Cœur", null);
    for (let i = 0; i < 4; i++) await m.api.createNote(deck.id, "basic", { front: "q" + i, back: "r" + i });
  })`);
  await expect
    .poll(() => lignes(coffre, "SELECT count(*) AS n FROM cards")[0]?.n)
    .toBe(4);
  // …studied long ago, and next due from 10 April on: after the deadline.
  sqlite(
    coffre,
    `UPDATE cards SET state = 'review', reps = 3, stability = 20, difficulty = 5, scheduled_days = 20,
       last_review = '2026-03-01T08:00:00.000Z',
       due = strftime('%Y-%m-%dT08:00:00.000Z', '2026-04-10', '+' || (SELECT count(*) FROM cards c2 WHERE c2.id < cards.id) || ' days')`,
  );
  const avant = lignes(
    coffre,
    "SELECT id, state, reps, stability, difficulty, last_review FROM cards ORDER BY id",
  );
  await ouvrirLApplication(page, hote, false);
  await allerAuxFlashcards(page);

  const tuile = page.locator(".tuile", {
    has: page.getByRole("button", { name: "Cœur", exact: true }),
  });
  await expect(
    tuile.getByRole("button", { name: "Se fixer une date pour ce deck" }),
  ).toBeVisible();
  await page.getByRole("button", { name: "Actions sur « Cœur »" }).click();
  await page.getByRole("menuitem", { name: "Date butoir" }).click();
  const menu = page.getByRole("menu");
  await expect(
    menu.getByText("À savoir pour le…", { exact: true }),
  ).toBeVisible();
  await expect(
    menu.getByRole("button", { name: "Poser la date" }),
  ).toBeDisabled();
  await menu.getByLabel("À savoir pour le…").fill("2026-03-29");
  await menu.getByRole("button", { name: "Poser la date" }).click();
  await expect(menu.getByRole("status")).toHaveText(
    "4 cartes ramenées avant le 29 mars, étalées sur 3 jours.",
  );
  await expect(menu.getByRole("button", { name: "Déplacer" })).toBeVisible();
  await page.screenshot({ path: test.info().outputPath("echeance-posee.png") });
  await expect(tuile.getByText("pour le 29/03")).toHaveAttribute(
    "title",
    "Ce deck est à savoir pour le 2026-03-29",
  );

  const [{ id: deckId }] = lignes(coffre, "SELECT id FROM decks") as [
    { id: string },
  ];
  await expect
    .poll(() =>
      lignes(
        coffre,
        "SELECT deck_id, cible_kind, cible_id, due_on, deleted_at FROM deck_deadlines",
      ),
    )
    .toEqual([
      {
        deck_id: deckId,
        cible_kind: "deck",
        cible_id: deckId,
        due_on: "2026-03-29",
        deleted_at: null,
      },
    ]);
  // 04:00 in Paris: winter time on Friday and Saturday, summer time on Sunday.
  await expect
    .poll(() =>
      lignes(coffre, "SELECT due FROM cards ORDER BY due").map((l) => l.due),
    )
    .toEqual([
      "2026-03-27T03:00:00.000Z",
      "2026-03-27T03:00:00.000Z",
      "2026-03-28T03:00:00.000Z",
      "2026-03-29T02:00:00.000Z",
    ]);
  expect(
    lignes(
      coffre,
      "SELECT id, state, reps, stability, difficulty, last_review FROM cards ORDER BY id",
    ),
  ).toEqual(avant);

  // Escape closes the menu; the tile's calendar button opens the same form.
  await page.keyboard.press("Escape");
  await page.keyboard.press("Escape");
  await expect(page.getByRole("menu")).toBeHidden();
  await tuile
    .getByRole("button", { name: "À savoir pour le 2026-03-29" })
    .click();
  const bulle = page.getByRole("dialog", { name: "À savoir pour le…" });
  await expect(bulle.getByLabel("À savoir pour le…")).toHaveValue("2026-03-29");
  await bulle.getByRole("button", { name: "Retirer la date" }).click();
  await expect(bulle.getByRole("status")).toHaveText(
    "Date retirée. Les cartes déjà avancées restent où elles sont — le moteur reprend son rythme à partir de là.",
  );
  await expect(tuile.getByText("pour le 29/03")).toBeHidden();
  await expect
    .poll(
      () => lignes(coffre, "SELECT count(*) AS n FROM deck_deadlines")[0]?.n,
    )
    .toBe(0);
  expect(lignes(coffre, "SELECT due FROM cards ORDER BY due")[3]?.due).toBe(
    "2026-03-29T02:00:00.000Z",
  );

  // A click outside closes the form.
  await page.getByRole("heading", { name: "Flashcards", level: 1 }).click();
  await expect(bulle).toBeHidden();
  await page.screenshot({
    path: test.info().outputPath("echeance-retiree.png"),
  });
});
