// A new learner reviews a deck of 30 cards in Chromium against the real
// host, with the keyboard only: reveal and rate, undo twice, delete a note
// of two cards after the question, bury a note, set a card aside; then a
// reload, the next session and its end screen with the daily caps. Every
// step is read back from the vault's SQLite file. The clock is fixed.
import type { Page } from "@playwright/test";
import { expect, test } from "../hote";
import {
  allerA,
  compte,
  lignes,
  ouvrirCoffre,
  ouvrirLApplication,
  PNG_BASE64,
} from "../coffreDecks";

const T0 = Date.parse("2026-03-10T09:00:00.000Z"); // 10:00 in Paris
const MIN = 60_000;
const iso = (ms: number) => new Date(ms).toISOString();

// A note written through the page's data façade with the clock set to
// \`quand\`, so that its place in the writing order is known.
async function creerNote(
  page: Page,
  deckId: string,
  quand: number,
  type: string,
  champs: object,
) {
  await page.clock.setFixedTime(quand);
  await page.evaluate(
    ([deck, t, c]) =>
      import("/assets/ecrans-cartes.js" as string).then(
        (m: {
          api: {
            createNote: (d: string, t: string, c: object) => Promise<unknown>;
          };
        }) => m.api.createNote(deck, t, c),
      ),
    [deckId, type, champs] as const,
  );
}

// The notes are written one minute apart, so the writing order (the
// session order chosen below) is known: three reversed notes, then q01…q24.
async function preparer(page: Page): Promise<string> {
  const deckId = (await page.evaluate(
    `import("/assets/ecrans-cartes.js").then((m) => m.api.createDeck("Anatomie")).then((d) => d.id)`,
  )) as string;
  const notes: [string, Record<string, string>][] = [
    ...["inv1", "inv2", "inv3"].map((q): [string, Record<string, string>] => [
      "basic_reversed",
      { front: q, back: `r-${q}` },
    ]),
    ...Array.from({ length: 24 }, (_, i): [string, Record<string, string>] => {
      const q = `q${String(i + 1).padStart(2, "0")}`;
      return [
        "basic",
        { front: q, back: `r-${q}`, extra: `<p>extra ${q}</p>` },
      ];
    }),
  ];
  for (const [i, [type, champs]] of notes.entries())
    await creerNote(page, deckId, T0 - (notes.length - i) * MIN, type, champs);
  await page.clock.setFixedTime(T0);
  return deckId;
}

// The general study settings, set in their dialog: writing order, and by
// default 12 new cards and 3 reviews a day.
async function regler(
  page: Page,
  nouvelles = "12",
  revisions = "3",
  uneParNotion = true,
) {
  await allerA(page, "/flashcards");
  await page.getByRole("button", { name: "Autres actions" }).click();
  await page.getByRole("menuitem", { name: "Réglages d'étude" }).click();
  const dialogue = page.getByRole("dialog", { name: "Réglages d'étude" });
  await dialogue.getByLabel(/^Ordre de passage/).selectOption("redaction");
  await dialogue
    .getByRole("spinbutton", { name: "Nouvelles cartes par jour", exact: true })
    .fill(nouvelles);
  await dialogue
    .getByRole("spinbutton", { name: "Révisions par jour", exact: true })
    .fill(revisions);
  await dialogue
    .getByRole("checkbox", { name: "Une seule carte par notion et par jour" })
    .setChecked(uneParNotion);
  await dialogue.getByRole("button", { name: "Fermer" }).click();
}

const recto = (page: Page) => page.locator(".revision-carte .face.recto");
const flash = (page: Page) => page.locator(".revision-flash");
const position = (page: Page) => page.locator(".revision-barre .position");

async function reveler(page: Page, attendu: string) {
  await expect(recto(page)).toHaveText(attendu);
  await page.keyboard.press("Space");
  await expect(page.locator(".revision-carte .face.verso")).toHaveText(
    `r-${attendu}`,
  );
}

test("a review session by keyboard, read back from the database", async ({
  page,
  hote,
}, essai) => {
  test.setTimeout(120_000);
  const coffre = await ouvrirCoffre(hote);
  await page.clock.setFixedTime(T0);
  await ouvrirLApplication(page, hote);
  const deckId = await preparer(page);
  await expect.poll(compte(coffre, "SELECT count(*) AS n FROM cards")).toBe(30);
  await regler(page);
  await expect
    .poll(() =>
      lignes(
        coffre,
        "SELECT new_per_day, reviews_per_day, session_order FROM study_config",
      ),
    )
    .toEqual([
      { new_per_day: 12, reviews_per_day: 3, session_order: "redaction" },
    ]);

  await allerA(page, `/flashcards/${deckId}/review`);
  // Burying keeps one card per note: 27 candidates, 12 new allowed.
  await expect(position(page)).toHaveText("1 / 12+");
  const note = (q: string) =>
    String(
      lignes(
        coffre,
        `SELECT id FROM notes WHERE json_extract(fields, '$.front') = '${q}'`,
      )[0]?.id,
    );
  const carte = (q: string) =>
    lignes(
      coffre,
      `SELECT c.state, c.due, c.suspended, (SELECT group_concat(rating) FROM review_logs l WHERE l.card_id = c.id) AS notes
       FROM cards c JOIN notes n ON n.id = c.note_id
       WHERE json_extract(n.fields, '$.front') = '${q}' AND c.template_index = 0`,
    )[0];

  // Encore, then Bien with Space, Facile, Difficile.
  await reveler(page, "inv1");
  await expect(page.getByRole("button", { name: /^Encore/ })).toContainText(
    "1 min · 1",
  );
  await page.keyboard.press("1");
  await reveler(page, "inv2");
  await page.keyboard.press("Space");
  await reveler(page, "inv3");
  await page.keyboard.press("4");
  await reveler(page, "q01");
  await page.keyboard.press("2");
  await expect(recto(page)).toHaveText("q02");
  await expect
    .poll(compte(coffre, "SELECT count(*) AS n FROM review_logs"))
    .toBe(4);

  // Undo twice: back at inv3 with its answer, two ratings taken back.
  await page.keyboard.press("Control+z");
  await expect(flash(page)).toHaveText(
    "Note annulée — la carte a retrouvé son échéance d'avant.",
  );
  await expect(recto(page)).toHaveText("q01");
  await page.keyboard.press("Control+z");
  await expect(recto(page)).toHaveText("inv3");
  await expect(page.locator(".revision-carte .face.verso")).toBeVisible();
  await expect
    .poll(compte(coffre, "SELECT count(*) AS n FROM review_logs"))
    .toBe(2);
  expect(carte("q01")).toEqual({
    state: "new",
    due: iso(T0 - 24 * MIN),
    suspended: 0,
    notes: null,
  });

  // Delete inv3's note: the question counts its two cards, though burying
  // queued only one.
  const inv3 = note("inv3");
  await page.keyboard.press("Control+Backspace");
  const question = page.getByRole("alertdialog", {
    name: "Supprimer cette carte ?",
  });
  await expect(question).toContainText(
    "Cette note et ses 2 cartes seront supprimées définitivement. C'est sans retour",
  );
  await page.keyboard.press("1"); // ignored while the question is open
  await page.keyboard.press("Tab");
  await page.keyboard.press("Enter");
  await expect(question).toBeHidden();
  await expect(flash(page)).toHaveText(
    "Note supprimée — ses 2 cartes avec elle.",
  );
  await expect
    .poll(
      compte(
        coffre,
        `SELECT count(*) AS n FROM cards WHERE note_id = '${inv3}'`,
      ),
    )
    .toBe(0);
  expect(
    lignes(coffre, `SELECT count(*) AS n FROM notes WHERE id = '${inv3}'`),
  ).toEqual([{ n: 0 }]);

  await reveler(page, "q01");
  await page.keyboard.press("3");
  // Bury q02, set q03 aside.
  await expect(recto(page)).toHaveText("q02");
  await page.keyboard.press("Minus");
  await expect(flash(page)).toHaveText(
    "Notion enterrée — elle revient demain.",
  );
  await expect(recto(page)).toHaveText("q03");
  await page.keyboard.press("s");
  await expect(flash(page)).toHaveText(
    "Carte mise de côté — elle ne reviendra plus tant qu'elle est en pause.",
  );
  await expect.poll(() => carte("q03")?.suspended).toBe(1);
  await expect
    .poll(
      () => lignes(coffre, "SELECT v FROM _meta WHERE k = 'enterrees'")[0]?.v,
    )
    .toBe(JSON.stringify({ jour: "2026-03-10", noteIds: [note("q02")] }));

  // Each rating of an exhausted session asks for cards newly allowed: the
  // slots freed by the deletion, the burial and the card set aside bring
  // q10 to q12 in.
  for (const q of [
    "q04",
    "q05",
    "q06",
    "q07",
    "q08",
    "q09",
    "q10",
    "q11",
    "q12",
  ]) {
    await reveler(page, q);
    if (q === "q04")
      await page.screenshot({ path: essai.outputPath("revision-reponse.png") });
    await page.keyboard.press("Space");
  }
  const fin = page.locator(".revision-fin");
  await expect(fin.getByRole("heading", { name: "Terminé" })).toBeVisible();
  await expect(fin).toContainText("12 cartes révisées dans cette session.");
  await expect(fin).toContainText(
    "Plafond du jour atteint : 15 nouvelles restent dues.",
  );
  await expect(fin).toContainText(
    "Prochaine révision dans 1 min · 12 cartes programmées.",
  );
  await expect(position(page)).toHaveText("12 révisées");
  await expect
    .poll(compte(coffre, "SELECT count(*) AS n FROM review_logs"))
    .toBe(12);
  expect(carte("inv1")).toEqual({
    state: "learning",
    due: iso(T0 + MIN),
    suspended: 0,
    notes: "1",
  });
  for (const q of ["inv2", "q01", "q12"])
    expect(carte(q), q).toEqual({
      state: "learning",
      due: iso(T0 + 10 * MIN),
      suspended: 0,
      notes: "3",
    });
  expect(carte("q13")).toEqual({
    state: "new",
    due: iso(T0 - 12 * MIN),
    suspended: 0,
    notes: null,
  });

  // A quarter of an hour later, after a reload: the learning cards are due
  // again but their notes were rated today, and no new card is left.
  await page.clock.setFixedTime(T0 + 15 * MIN);
  await page.reload();
  await expect(fin.getByRole("heading", { name: "Terminé" })).toBeVisible();
  await expect(fin).not.toContainText("révisée");
  await expect(fin).toContainText(
    "Plafond du jour atteint : 9 révisions et 15 nouvelles restent dues.",
  );
  await expect(fin).toContainText(
    "14 cartes de notions déjà vues aujourd'hui sont gardées pour demain : répondre six fois à la même notion dans la journée fait croire qu'on la sait.",
  );
  expect(
    lignes(
      coffre,
      `SELECT state, count(*) AS n FROM cards WHERE suspended = 0 AND due <= '${iso(T0 + 15 * MIN)}' GROUP BY state ORDER BY state`,
    ),
  ).toEqual([
    { state: "learning", n: 12 },
    { state: "new", n: 15 },
  ]);

  // "Les réviser quand même": the three reviews the cap still allows.
  await fin.getByRole("button", { name: "Les réviser quand même" }).click();
  await expect(position(page)).toHaveText("1 / 3");
  await expect(recto(page)).toHaveText("inv1");
  for (let i = 0; i < 3; i++) {
    await page.keyboard.press("Space");
    await page.keyboard.press("3");
  }
  await expect(fin).toContainText("3 cartes révisées dans cette session.");
  await expect(fin).toContainText(
    "Plafond du jour atteint : 9 révisions et 15 nouvelles restent dues.",
  );
  await expect(fin).toContainText(
    /Prochaine révision dans \d+ j · 3 cartes programmées\./,
  );
  await expect
    .poll(compte(coffre, "SELECT count(*) AS n FROM review_logs"))
    .toBe(15);
  expect(carte("inv1")).toMatchObject({ state: "review", notes: "1,3" });
});

test("type-in, context fields, light box, math, band chips and the exam mix", async ({
  page,
  hote,
}) => {
  test.setTimeout(90_000);
  const coffre = await ouvrirCoffre(hote);
  await page.clock.setFixedTime(T0 - 10 * MIN);
  await ouvrirLApplication(page, hote);
  const cle = (await page.evaluate(
    (png) =>
      import("/assets/rendu-carte.js" as string).then(
        (m: { enregistrerImage: (b: Blob, t: string) => Promise<string> }) =>
          m.enregistrerImage(
            new Blob([Uint8Array.from(atob(png), (c) => c.charCodeAt(0))], {
              type: "image/png",
            }),
            "image/png",
          ),
      ),
    PNG_BASE64,
  )) as string;
  const deckId = (await page.evaluate(
    `import("/assets/ecrans-cartes.js").then((m) => m.api.createDeck("Pharmaco")).then((d) => d.id)`,
  )) as string;
  const creer = (minute: number, type: string, champs: object) =>
    creerNote(page, deckId, T0 - minute * MIN, type, champs);
  await creer(9, "basic", {
    front: "Dose max de paracétamol",
    back: "4 g",
    typein: true,
    extra: `<p>Boîte : <img data-mkey="${cle}" src="" style="max-width:100%"></p>`,
    tags: ["pharmaco", "antalgique", "palier1"],
    context: [
      { label: "Source", html: "<b>HAS 2024</b>" },
      { label: "", html: "<i>piège du poids</i>" },
    ],
  });
  await creer(8, "basic", { front: "Aire : $x^2$", back: "un carré" });
  await page.clock.setFixedTime(T0);
  await expect.poll(compte(coffre, "SELECT count(*) AS n FROM cards")).toBe(2);
  // Without sibling burying, so the exam mix below serves the card rated
  // today too.
  await regler(page, "20", "200", false);

  await allerA(page, `/flashcards/${deckId}/review`);
  const carte = page.locator(".revision-carte");
  await expect(carte.locator(".entete")).toContainText("Saisie");
  await expect(carte.locator(".entete")).toContainText("pharmaco · antalgique");
  await expect(carte.locator(".entete")).toContainText("carte 1");
  // In the field, digits are typed, not ratings; Ctrl+Backspace still asks.
  const saisie = page.getByRole("textbox", { name: "Tape la réponse…" });
  await expect(saisie).toBeFocused();
  await page.keyboard.type("4 mg 1");
  await expect(saisie).toHaveValue("4 mg 1");
  await page.keyboard.press("Control+Backspace");
  const question = page.getByRole("alertdialog", {
    name: "Supprimer cette carte ?",
  });
  await expect(question).toContainText(
    "Cette carte sera supprimée définitivement.",
  );
  await page.keyboard.press("Escape");
  await expect(question).toBeHidden();
  await saisie.press("Enter");
  await expect(carte.locator(".diff .d-ok")).toHaveText(["4", " ", "g"]);
  await expect(carte.locator(".diff .d-bad")).toHaveText(["m", " ", "1"]);
  await expect(carte.locator(".revision-etiquettes")).toHaveText(
    "#pharmaco#antalgique#palier1",
  );

  // H opens every context field, then closes them all.
  await expect(carte.getByRole("button", { name: "▸ Source" })).toBeVisible();
  await page.keyboard.press("h");
  await expect(carte.getByRole("button", { name: "▾ Source" })).toBeVisible();
  await expect(carte.getByText("HAS 2024")).toBeVisible();
  await expect(carte.getByRole("button", { name: "▾ Contexte" })).toBeVisible();
  await page.keyboard.press("h");
  await expect(carte.getByText("HAS 2024")).toBeHidden();

  // The image of `extra` opens in the light box; keys wait until Escape.
  const image = carte.locator(".extra img");
  await expect(image).toHaveAttribute("src", /_Images\/[0-9a-f-]+\.png$/);
  await image.click();
  const visionneuse = page.getByRole("dialog", {
    name: "Clic ou Échap pour fermer",
  });
  await expect(visionneuse).toBeVisible();
  await page.keyboard.press("4");
  await expect(position(page)).toHaveText("1 / 2");
  await page.keyboard.press("Escape");
  await expect(visionneuse).toBeHidden();
  await expect(page).toHaveURL(new RegExp(`/flashcards/${deckId}/review$`));
  await page.keyboard.press("4");

  // Math on the second card.
  await expect(recto(page).locator(".katex")).toBeVisible();
  await expect(
    page.getByRole("button", { name: "Annuler la dernière action (Ctrl+Z)" }),
  ).toBeEnabled();

  // A band chip filters the session through the address; nothing easy is due.
  await page.getByRole("button", { name: /^Faciles 0\/1/ }).click();
  await expect(page).toHaveURL(/tranches=facile$/);
  const fin = page.locator(".revision-fin");
  await expect(fin).toContainText(
    "Rien à faire aujourd'hui dans les tranches choisies (faciles).",
  );
  await fin.getByRole("button", { name: "Voir toutes les cartes" }).click();
  await expect(page).toHaveURL(new RegExp(`/flashcards/${deckId}/review$`));
  await expect(recto(page)).toContainText("Aire");

  // The exam mix serves every card once, due or not, then offers a reshuffle.
  await allerA(page, `/flashcards/mix?decks=${deckId}&size=5`);
  await expect(position(page)).toHaveText("1 / 2");
  // Enter reveals both kinds (Space would be typed into the type-in field).
  for (let i = 0; i < 2; i++) {
    await page.keyboard.press("Enter");
    await page.keyboard.press("3");
  }
  await expect(fin).toContainText("2 cartes révisées dans cette session.");
  await expect(fin).toContainText("Session de révision partiels terminée.");
  await expect(
    fin.getByRole("link", { name: "← Choisir d'autres decks" }),
  ).toHaveAttribute("href", "/flashcards/partiels");
  await fin.getByRole("button", { name: "Remélanger" }).click();
  await expect(position(page)).toHaveText("1 / 2");
  await expect
    .poll(compte(coffre, "SELECT count(*) AS n FROM review_logs"))
    .toBe(3);
});

test("an occlusion card: masks over the fitted image, clicks, the answer and the zoom", async ({
  page,
  hote,
}) => {
  await ouvrirCoffre(hote);
  await page.clock.setFixedTime(T0);
  await ouvrirLApplication(page, hote);
  const deckId = (await page.evaluate(
    (png) =>
      Promise.all([
        import("/assets/rendu-carte.js" as string),
        import("/assets/ecrans-cartes.js" as string),
      ]).then(async ([rendu, ecrans]) => {
        const cle = await rendu.enregistrerImage(
          new Blob([Uint8Array.from(atob(png), (c) => c.charCodeAt(0))], {
            type: "image/png",
          }),
          "image/png",
        );
        const deck = await ecrans.api.createDeck("Schémas");
        await ecrans.api.createNote(deck.id, "image_occlusion", {
          imageKey: cle,
          mode: "hideAll",
          occlusions: [
            {
              id: "m1",
              x: 0.1,
              y: 0.1,
              w: 0.3,
              h: 0.2,
              answer: "aorte",
              hint: "gros vaisseau",
            },
            { id: "m2", x: 0.5, y: 0.6, w: 0.3, h: 0.2, answer: "veine cave" },
          ],
          extra: "<p>vue antérieure</p>",
        });
        return deck.id as string;
      }),
    PNG_BASE64,
  )) as string;
  await allerA(page, `/flashcards/${deckId}/review`);
  const vue = page.locator(".revision-occlusion");
  const masques = vue.locator(".masque");
  await expect(masques).toHaveCount(2);
  await expect(vue.locator("img")).toBeVisible();
  // Burying serves one card of the note: the first mask is tested.
  await expect(masques.nth(0)).toHaveClass(/teste/);
  await expect(masques.nth(0)).toHaveText("gros vaisseau");
  await expect(masques.nth(0)).toHaveAttribute("title", "Cliquer pour révéler");
  await masques.nth(1).click();
  await expect(masques.nth(1)).toHaveClass(/ouvert/);
  await expect(masques.nth(1)).toHaveText("veine cave");
  await page.keyboard.press("Space");
  await expect(masques.nth(0)).toHaveText("aorte");
  await expect(page.locator(".revision-carte .extra")).toHaveText(
    "vue antérieure",
  );
  // The masks stay on the image as it grows.
  const avant = await vue.locator(".boite").boundingBox();
  await vue.getByRole("button", { name: "+" }).click();
  await expect(vue.getByTitle("Ajuster à l'écran")).toHaveText("125 %");
  const apres = await vue.locator(".boite").boundingBox();
  expect(apres!.width).toBeCloseTo(avant!.width * 1.25, 0);
  await vue.getByTitle("Ajuster à l'écran").click();
  await expect(vue.getByTitle("Ajuster à l'écran")).toHaveText("100 %");
  // A click on the occlusion's image opens no light box.
  await vue.locator("img").click({ position: { x: 1, y: 1 } });
  await expect(
    page.getByRole("dialog", { name: "Clic ou Échap pour fermer" }),
  ).toHaveCount(0);
  await page.keyboard.press("3");
  await expect(page.locator(".revision-fin")).toContainText(
    "1 carte révisée dans cette session.",
  );
});
